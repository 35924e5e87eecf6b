#!/bin/bash
# desktop: --wayland
# A Wayland session (weston, headless) with XWayland and Qt's Wayland plugin installed: Zovuzor chooses
# the X11 platform by itself, also when QT_QPA_PLATFORM=wayland is exported for every program as some
# desktops do, so its notes are X11 windows at their stored size and SIGTERM saves. Without any X server
# it says why on standard error, ends with a non-zero status and writes nothing.
source "$(dirname "$0")/lib.sh"

[ -n "${WAYLAND_DISPLAY:-}" ] || fail "no Wayland session (WAYLAND_DISPLAY is not set)"
[ -z "${QT_QPA_PLATFORM:-}" ] || fail "QT_QPA_PLATFORM is set by the desktop: '$QT_QPA_PLATFORM'"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-*.so >/dev/null 2>&1 || fail "Qt's Wayland plugin is not installed (qt6-wayland)"

seed_ini <<'STORE'
[Settings]
Total=2
language=0

[Paplet%201]
text=shopping
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True

[Paplet%202]
text=on top
left=6000
top=3000
height=2250
oldheight=2250
width=3000
ontop=True
visible=True
STORE

# The program's X11 note windows on XWayland: mapped, not override-redirect (the tray icon is), as
# "WxH" sorted. A program on Qt's Wayland platform has no X11 windows at all.
x11_note_sizes() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        override_redirect "$id" && continue
        xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
    done | sort
}
notes_are() { [ "$(x11_note_sizes "$ZPID" | tr '\n' ' ')" = "$1" ]; }

# As the session starts it: nothing set
start_zovuzor
poll 20 notes_are "160x120 200x150 " || fail "the notes are not X11 windows at their stored size: $(x11_note_sizes "$ZPID" | tr '\n' ' ')"
screenshot wayland
# (no typing here: XWayland 22 falls over on synthetic input without a seat, as weston's headless
# back end has none)
before=$(file_stamp "$INI")
kill -TERM "$ZPID"
wait_exit "$ZPID" 15 || fail "SIGTERM did not end the program"
expect_eq "exit status after SIGTERM" 0 "$EXIT_STATUS"
[ "$(file_stamp "$INI")" != "$before" ] || fail "SIGTERM did not save"
expect_eq "note 1's text after SIGTERM" "shopping" "$(ini_get 'Paplet 1' text)"
expect_eq "note 1's width" 2400 "$(ini_get 'Paplet 1' width)"
expect_eq "note 2's height" 2250 "$(ini_get 'Paplet 2' height)"
expect_eq "note 2's ontop" True "$(ini_get 'Paplet 2' ontop)"
expect_quiet_log

# With QT_QPA_PLATFORM=wayland exported for the whole session
QT_QPA_PLATFORM=wayland start_zovuzor wayland-asked
poll 20 notes_are "160x120 200x150 " || fail "with QT_QPA_PLATFORM=wayland the notes are not X11 windows at their stored size: $(x11_note_sizes "$ZPID" | tr '\n' ' ')"
grep -q 'QT_QPA_PLATFORM asks for Wayland' "$E2E_TMP/wayland-asked.log" || fail "no word that QT_QPA_PLATFORM=wayland was overridden"
kill -TERM "$ZPID"
wait_exit "$ZPID" 15 || fail "SIGTERM did not end the program"
expect_eq "exit status after SIGTERM" 0 "$EXIT_STATUS"
expect_eq "note 1's text after the second run" "shopping" "$(ini_get 'Paplet 1' text)"

# No X server at all: a clear word, a non-zero status, nothing written
fresh=$E2E_TMP/fresh-config
mkdir -p "$fresh"
env -u DISPLAY XDG_CONFIG_HOME="$fresh" timeout 30 "$ZOVUZOR" >"$E2E_TMP/no-x.log" 2>&1 </dev/null
status=$?
[ "$status" != 0 ] && [ "$status" != 124 ] || fail "without an X server the program ended with status $status"
grep -q 'XWayland' "$E2E_TMP/no-x.log" || fail "without an X server the program did not say why: $(cat "$E2E_TMP/no-x.log")"
[ -z "$(find "$fresh" -mindepth 1)" ] || fail "without an X server the program wrote: $(find "$fresh" -mindepth 1)"
log "without X: $(cat "$E2E_TMP/no-x.log")"
