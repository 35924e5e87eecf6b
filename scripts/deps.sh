#!/bin/bash
# Installs what Zovuzor needs on Debian 12, quietly, and only what is missing.
#
#   scripts/deps.sh build   compiler, CMake/Ninja, Qt 6, fonts, the en_US/de_DE/en_GB UTF-8 locales
#   scripts/deps.sh package the build list plus what makes the Debian package (dpkg-shlibdeps, file)
#   scripts/deps.sh test    all of the above plus the headless desktop used by the end-to-end tests
#   scripts/deps.sh bench   all of the above plus what bench/ compares against and profiles with
#
# Quick when everything is there: dpkg-query decides, apt-get runs only for missing packages.
set -euo pipefail

want=${1:-build}
build_pkgs=(cmake ninja-build g++
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins qt6-image-formats-plugins
    qt6-translations-l10n libxcb1-dev libxcb-damage0-dev locales fonts-dejavu-core)
package_pkgs=(dpkg-dev file)
# The end-to-end desktops: Xvfb + openbox with trayer (XEmbed tray) or an XFCE panel on a private
# session bus (StatusNotifierItem tray), weston with XWayland; xrandr and xrdb for monitors plugged,
# unplugged, resized and scaled; PulseAudio for sound; the tools that check the installed tree and the
# Debian package; the accessibility bus and its Python client, to read the windows as a screen reader does;
# xrestop, to count the X resources a program holds.
test_pkgs=(xvfb xauth openbox trayer xdotool x11-utils x11-xserver-utils xrestop imagemagick pulseaudio
    pulseaudio-utils python3 xfce4-panel dbus-x11 dbus-daemon dbus-bin weston xwayland qt6-wayland
    desktop-file-utils appstream lintian at-spi2-core python3-pyatspi)
# Other desktop families' trays (LXQt's panel, GNOME Shell with the AppIndicator extension), without the
# rest of those desktops: installed without recommended packages.
desktop_pkgs=(lxqt-panel gnome-shell gnome-shell-extension-appindicator)
# The benchmark's peer (another note program) and the profilers of bench/profile.sh.
bench_pkgs=(xpad linux-perf valgrind)

case "$want" in
    build) pkgs=("${build_pkgs[@]}") ;;
    package) pkgs=("${build_pkgs[@]}" "${package_pkgs[@]}") ;;
    test) pkgs=("${build_pkgs[@]}" "${package_pkgs[@]}" "${test_pkgs[@]}" "${desktop_pkgs[@]}") ;;
    bench) pkgs=("${build_pkgs[@]}" "${package_pkgs[@]}" "${test_pkgs[@]}" "${desktop_pkgs[@]}" "${bench_pkgs[@]}") ;;
    *) echo "usage: $0 build|package|test|bench" >&2; exit 2 ;;
esac

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${pkgs[@]}" 2>/dev/null | awk '$NF == "installed" {print $1}' || true)
missing=()
missing_bare=() # without their recommended packages
for p in "${pkgs[@]}"; do
    grep -qx "$p" <<<"$installed" && continue
    if printf '%s\n' "${desktop_pkgs[@]}" | grep -qx "$p"; then missing_bare+=("$p"); else missing+=("$p"); fi
done
if [ $((${#missing[@]} + ${#missing_bare[@]})) -gt 0 ]; then
    echo "deps: installing ${missing[*]} ${missing_bare[*]}" >&2
    aptlog=$(mktemp /tmp/zovuzor-apt.XXXXXX)
    apt_install() {
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o=Dpkg::Use-Pty=0 "$@"
    }
    # quiet unless something goes wrong: then the whole apt output is shown
    if ! { as_root apt-get update -qq &&
        { [ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"; } &&
        { [ ${#missing_bare[@]} -eq 0 ] || apt_install --no-install-recommends "${missing_bare[@]}"; }; } \
        </dev/null >"$aptlog" 2>&1; then
        cat "$aptlog" >&2
        rm -f "$aptlog"
        echo "deps: installing packages failed" >&2
        exit 1
    fi
    rm -f "$aptlog"
fi

# Dates and times are shown in the user's regional formats; the tests run under these (en_GB: a change
# of the regional format between runs).
need_locales=()
have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
for l in en_US de_DE en_GB; do
    lc=$(echo "$l" | tr '[:upper:]' '[:lower:]')
    grep -qx "$lc.utf8" <<<"$have" || need_locales+=("$l")
done
if [ ${#need_locales[@]} -gt 0 ]; then
    echo "deps: generating locales ${need_locales[*]/%/.UTF-8}" >&2
    for l in "${need_locales[@]}"; do
        if grep -q "^# *$l.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
            as_root sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        elif ! grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
            echo "$l.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        fi
    done
    as_root locale-gen >/dev/null
fi
