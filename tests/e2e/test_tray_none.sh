#!/bin/bash
# desktop: --no-tray
# A desktop without any notification area (a bare window manager, GNOME without the AppIndicator
# extension): the stored notes come up and take typing all the same; after 30 seconds without a tray the
# user is told so in a box titled "Zovuzor", which leaves the notes usable; SIGTERM (logging off) saves.
source "$(dirname "$0")/lib.sh"

seed_ini <<'STORE'
[Settings]
Total=1
language=0

[Paplet%201]
text=shopping
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True
STORE

# type_into NOTE TEXT: click at the end of the note's text and type
type_into() {
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    xdotool mousemove $((x + w - 10)) $((y + h - 10))
    sleep 0.1
    xdotool click 1
    poll 3 is_active "$1" || fail "the note did not take the focus"
    xdotool key --delay 40 ctrl+End
    xdotool type --delay 40 "$2"
}

start_zovuzor
t0=$(now_ms)
note=$(poll_out 20 client_windows "$ZPID") || fail "the stored note did not come up"
expect_eq "the note's place and size" "100 100 160 120" "$(geometry "$note")"
[ -z "$(tray_icon "$ZPID")" ] || fail "a tray icon was embedded although there is no tray"
type_into "$note" " milk"

box=$(wait_message "$ZPID" 90) || fail "no message about the missing notification area"
log "the message came $(($(now_ms) - t0)) ms after the start"
screenshot no-tray-message
# the notes stay usable while the message is up
type_into "$note" " eggs"
alive "$ZPID" || fail "the program ended"
viewable "$box" || fail "the message went away by itself"

kill -TERM "$ZPID"
wait_exit "$ZPID" 15 || fail "SIGTERM did not end the program"
expect_eq "exit status after SIGTERM" 0 "$EXIT_STATUS"
expect_eq "the note's text after SIGTERM" "shopping milk eggs" "$(ini_get 'Paplet 1' text)"
expect_eq "Total after SIGTERM" 1 "$(ini_get Settings Total)"
expect_quiet_log
