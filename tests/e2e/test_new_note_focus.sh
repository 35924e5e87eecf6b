#!/bin/bash
# "new" from the tray menu while another note has the keyboard: the new note becomes the active window
# with the caret in its text, so what is typed next goes into it, and the other note keeps its text.
source "$(dirname "$0")/lib.sh"

seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=first note
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True
EOF2

start_zovuzor
poll_out 20 tray_icon "$ZPID" >/dev/null || fail "no tray icon"
poll 20 count_is 1 || fail "the stored note was not shown"
first=$(client_windows "$ZPID")

# the first note has the keyboard: a click into its text, then a key that lands there
click_into_text "$first" 5 || fail "the first note did not take the focus"
xdotool key --delay 40 ctrl+End exclam

tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new"
poll 10 count_is 2 || fail "new made no note window"
new=$(client_windows "$ZPID" | grep -vx "$first" | head -1)
poll 5 is_active "$new" || fail "the new note is not the active window (active: $(xdotool getactivewindow 2>/dev/null), new: $new)"
screenshot new-note-active
xdotool type --delay 40 'typed into new'
save_all "$ZPID" || fail "save all did not write the store"
expect_eq "the new note's text" "typed into new" "$(ini_get 'Paplet 2' text)"
expect_eq "the first note's text" "first note!" "$(ini_get 'Paplet 1' text)"

expect_quiet_log
