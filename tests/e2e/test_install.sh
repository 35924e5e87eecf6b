#!/bin/bash
# The installed program: `cmake --install` into a temporary prefix puts exactly the files a desktop needs
# where it looks for them (a valid menu entry, the autostart entry, AppStream data, the icon in every
# size), and the installed program, started as its menu entry says and away from the source and build
# folders, shows its tray icon and a note window that the desktop can match to the entry.
source "$(dirname "$0")/lib.sh"

ID=io.github.zovuzor.Zovuzor
BUILD=$(build_dir) || fail "no CMake build folder above $ZOVUZOR"
PREFIX=$E2E_TMP/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 || fail "cmake --install failed:
$(tail -20 "$E2E_TMP/install.log")"

# ---- the installed tree --------------------------------------------------------------------------
expected=(
    bin/zovuzor
    etc/xdg/autostart/$ID.desktop
    share/applications/$ID.desktop
    share/doc/zovuzor/changelog.gz
    share/doc/zovuzor/copyright
    share/icons/hicolor/scalable/apps/$ID.svg
    share/man/man1/zovuzor.1.gz
    share/metainfo/$ID.metainfo.xml
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$ID.png")
done
got=$(cd "$PREFIX" && find . ! -type d | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$got" = "$want" ] || fail "the installed files differ from the expected ones:
$(diff <(echo "$want") <(echo "$got"))"

readelf -d "$PREFIX/bin/zovuzor" | grep -Eq 'RPATH|RUNPATH' &&
    error "the installed program carries a library search path: $(readelf -d "$PREFIX/bin/zovuzor" | grep -E 'RPATH|RUNPATH')"

for size in 16 22 24 32 48 64 128 256; do
    png=$PREFIX/share/icons/hicolor/${size}x$size/apps/$ID.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," || error "$png: $(file -b "$png")"
    has_colour "$png" ffe45c || error "the $size px icon shows no note paper"
done
file -b "$PREFIX/share/icons/hicolor/scalable/apps/$ID.svg" | grep -q SVG || error "the scalable icon is no SVG"

# ---- the menu entry and the autostart entry ------------------------------------------------------
entry=$PREFIX/share/applications/$ID.desktop
autostart=$PREFIX/etc/xdg/autostart/$ID.desktop
[ "$(readlink -f "$autostart")" = "$(readlink -f "$entry")" ] ||
    error "the autostart entry is not the installed menu entry: $(readlink "$autostart")"
for f in "$entry" "$autostart"; do
    out=$(desktop-file-validate "$f" 2>&1) && [ -z "$out" ] || error "desktop-file-validate $f:
$out"
done
key() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$entry"; }
for pair in "Type=Application" "Icon=$ID" "StartupNotify=false" "X-GNOME-Autostart-enabled=true" \
    "Exec=zovuzor" "TryExec=zovuzor"; do
    [ "$(key "${pair%%=*}")" = "${pair#*=}" ] || error "the entry has ${pair%%=*}=$(key "${pair%%=*}"), not ${pair#*=}"
done
for k in Name 'Name\[de\]' Comment 'Comment\[de\]' Categories Keywords 'Keywords\[de\]'; do
    [ -n "$(key "$k")" ] || error "the entry has no $k"
done

# ---- the AppStream data ----------------------------------------------------------------------------
metainfo=$PREFIX/share/metainfo/$ID.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || error "appstreamcli validate failed:
$out"
grep -E '^[EWI]:' <<<"$out" && error "appstreamcli validate has remarks:
$out"
version=$(head -1 "$SOURCE_DIR/resources/version.txt" | tr -d '[:space:]')
# the launchable, the release and the screenshots, as a software centre reads them
python3 - "$metainfo" "$ID" "$version" >"$E2E_TMP/metainfo.check" 2>&1 <<'PY' || error "metainfo: $(cat "$E2E_TMP/metainfo.check")"
import re, sys, xml.etree.ElementTree as ET
path, app_id, version = sys.argv[1:]
root = ET.parse(path).getroot()
problems = []
if root.findtext("id") != app_id:
    problems.append("id is %r" % root.findtext("id"))
if root.findtext("launchable[@type='desktop-id']") != app_id + ".desktop":
    problems.append("launchable is %r" % root.findtext("launchable"))
releases = root.findall("releases/release")
if not releases or releases[0].get("version") != version:
    problems.append("newest release is not %s" % version)
elif not re.fullmatch(r"\d{4}-\d{2}-\d{2}", releases[0].get("date") or ""):
    problems.append("release %s has no date" % version)
shots = [i.text for i in root.iter("image")]
if not shots or not all(s.startswith("https://") and s.endswith(".png") for s in shots):
    problems.append("screenshots are not https URLs of pictures: %r" % shots)
if root.find("content_rating[@type='oars-1.1']") is None:
    problems.append("no OARS content rating")
print("; ".join(problems))
sys.exit(1 if problems else 0)
PY
# every screenshot is one of the README's pictures
for url in $(grep -o '<image>[^<]*' "$metainfo" | sed 's/<image>//'); do
    [ -f "$SOURCE_DIR/docs/$(basename "$url")" ] || error "screenshot $url is not in docs/"
done

# ---- the installed program, started as the menu entry says ---------------------------------------
seed_ini <<'EOF'
[Settings]
Total=1
language=0

[Paplet%201]
text=installed
left=1500
top=1500
height=1800
oldheight=1800
width=2400
ontop=False
visible=True
EOF
ZOVUZOR=$(PATH=$PREFIX/bin:/usr/bin:/bin command -v "$(key Exec)") || fail "Exec=$(key Exec) is not found on the PATH"
expect_eq "the program the menu entry starts" "$PREFIX/bin/zovuzor" "$ZOVUZOR"
cd "$E2E_TMP" || fail "no $E2E_TMP"
start_zovuzor
icon=$(poll_out 20 tray_icon "$ZPID") || fail "the installed program shows no tray icon"
poll 10 shows_program_icon "$icon" || error "the tray icon does not show the program icon"
note=$(poll_out 15 client_windows "$ZPID") || fail "the stored note did not come up"
class=$(xprop -id "$note" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"/\1/p')
expect_eq "the note's window class (the entry's StartupWMClass)" "$(key StartupWMClass)" "$class"
xprop -id "$note" _NET_WM_ICON | grep -q '^_NET_WM_ICON(CARDINAL) = ' || error "the note window has no icon"
poll 10 ini_raw Settings path || fail "the store holds no program folder"
expect_eq "the program's folder in the store" "$PREFIX/bin" "$(ini_get Settings path | sed 's|/$||')"
screenshot installed
expect_quiet_log
