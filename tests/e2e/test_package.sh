#!/bin/bash
# The Debian package: scripts/package.sh makes it from this build folder and prints its path last. It
# holds exactly what `cmake --install --prefix /usr` installs, owned by root, with the binary stripped and
# no conffile (so that removing it leaves no file behind); its control fields name the version, the
# maintainer, the section and a description, and its dependencies come from dpkg-shlibdeps and cover what
# the program loads at run time without linking it. lintian finds no error and no warning, and the
# packaged program starts and shows its tray icon.
source "$(dirname "$0")/lib.sh"

ID=io.github.zovuzor.Zovuzor
BUILD=$(build_dir) || fail "no CMake build folder above $ZOVUZOR"
out=$(bash "$SOURCE_DIR/scripts/package.sh" "$BUILD" 2>"$E2E_TMP/package.log") || fail "package.sh failed"
deb=$(tail -1 <<<"$out")
[ -f "$deb" ] && [[ $deb == *.deb ]] || fail "package.sh's last line is no package file: '$deb'"
log "package $deb, $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"

# ---- control fields ------------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
version=$(head -1 "$SOURCE_DIR/resources/version.txt" | tr -d '[:space:]')
expect_eq "Package" zovuzor "$(field Package)"
expect_eq "Version" "$version" "$(field Version)"
expect_eq "Architecture" "$(dpkg --print-architecture)" "$(field Architecture)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || error "Maintainer is no 'name <address>': $(field Maintainer)"
[ -n "$(field Section)" ] || error "no Section"
[[ $(field Homepage) == https://* ]] || error "Homepage is no https URL: $(field Homepage)"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 2 ] || error "the Description has no long text: $description"
awk 'length > 80 {bad=1} END {exit bad}' <<<"$description" || error "Description lines longer than 80 characters"

# dpkg-shlibdeps ran (it gives versioned library dependencies), and the packages of the files Qt loads
# at run time are among the dependencies: its platform plugin, the SVG icon engine and image format, a
# multimedia backend and its German texts.
depends=$(field Depends)
grep -Eq '(^|, )libc6 \(>= [^)]+\)' <<<"$depends" || error "no versioned libc6 dependency: $depends"
grep -Eq '(^|, )libqt6widgets6( |,|$)' <<<"$depends" || error "no dependency on Qt's widgets: $depends"
dep_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g' | sort -u)
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)
for f in "$plugins/platforms/libqxcb.so" "$plugins/iconengines/libqsvgicon.so" \
    "$plugins/imageformats/libqsvg.so" "$plugins/multimedia/libgstreamermediaplugin.so" \
    "$translations/qtbase_de.qm"; do
    owner=$(dpkg -S "$f" 2>/dev/null | cut -d: -f1) || { error "no package holds $f"; continue; }
    grep -qx "$owner" <<<"$dep_names" || error "$f comes with $owner, which the package does not depend on"
done

# ---- contents ------------------------------------------------------------------------------------
dpkg-deb -c "$deb" >"$E2E_TMP/contents" || fail "dpkg-deb -c failed"
stage=$E2E_TMP/stage
DESTDIR=$stage cmake --install "$BUILD" --prefix /usr >"$E2E_TMP/install.log" 2>&1 || fail "cmake --install failed"
want=$(cd "$stage" && find . ! -type d | sed 's|^\.||' | sort)
got=$(awk '$1 !~ /^d/ {print $6}' "$E2E_TMP/contents" | sed 's|^\.||' | sort)
[ "$got" = "$want" ] || fail "the package holds other files than the install:
$(diff <(echo "$want") <(echo "$got"))"
awk '$2 != "root/root"' "$E2E_TMP/contents" | grep . && error "files not owned by root"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" || $1 ~ /^-/ && $6 != "./usr/bin/zovuzor" && $1 != "-rw-r--r--" ||
     $6 == "./usr/bin/zovuzor" && $1 != "-rwxr-xr-x"' "$E2E_TMP/contents" | grep . && error "unusual file modes"
grep -q " ./etc/xdg/autostart/$ID.desktop -> /usr/share/applications/$ID.desktop$" "$E2E_TMP/contents" ||
    error "the autostart entry is no link to the menu entry: $(grep autostart/ "$E2E_TMP/contents")"
mkdir "$E2E_TMP/control"
dpkg-deb -e "$deb" "$E2E_TMP/control"
[ ! -e "$E2E_TMP/control/conffiles" ] || error "the package has conffiles, which dpkg keeps when it is removed:
$(cat "$E2E_TMP/control/conffiles")"

root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root"
file -b "$root/usr/bin/zovuzor" | grep -q ', stripped' || error "the binary is not stripped: $(file -b "$root/usr/bin/zovuzor")"
zcat "$root/usr/share/doc/zovuzor/changelog.gz" | head -1 | grep -q "^zovuzor ($version) " ||
    error "the changelog does not start with $version"

# ---- lintian -----------------------------------------------------------------------------------------
lintian --fail-on error,warning "$deb" >"$E2E_TMP/lintian.log" 2>&1 || error "lintian:
$(grep -v 'root privileges' "$E2E_TMP/lintian.log")"

# ---- the packaged program ----------------------------------------------------------------------------
ZOVUZOR=$root/usr/bin/zovuzor
cd "$E2E_TMP" || fail "no $E2E_TMP"
start_zovuzor
icon=$(poll_out 20 tray_icon "$ZPID") || fail "the packaged program shows no tray icon"
poll 10 shows_program_icon "$icon" || error "the tray icon does not show the program icon"
expect_quiet_log
