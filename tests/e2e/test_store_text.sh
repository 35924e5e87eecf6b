#!/bin/bash
# A note whose text begins with U+FEFF (an invisible character a paste can bring along) is saved like any
# other: "save all" replaces the store without a message, and the character is still there afterwards,
# also after SIGTERM and a new start.
source "$(dirname "$0")/lib.sh"

# \xfeff: QSettings' escape for U+FEFF, as an earlier version read it into the note
seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=\xfeffhidden mark
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True
EOF2

note_count() { [ "$(client_windows "$ZPID" | wc -l)" = "$1" ]; }
starts_with_bom() { ini_raw 'Paplet 1' text | grep -q '^\\xfeff'; }

start_zovuzor
poll_out 20 tray_icon "$ZPID" >/dev/null || fail "no tray icon"
poll 20 note_count 1 || fail "the note did not come up"
note=$(client_windows "$ZPID" | head -1)
click_into_text "$note" || fail "the note did not take the focus"
# at the end of the text, so that it still begins with U+FEFF
xdotool key ctrl+End
xdotool type --delay 40 ' typed'

save_all "$ZPID" || fail "save all did not replace the store (the read-back of the saved text failed?)"
if find_message "$ZPID" >/dev/null; then
    screenshot save-message
    fail "save all showed a message"
fi
starts_with_bom || fail "the saved text lost its U+FEFF: $(ini_raw 'Paplet 1' text)"
expect_eq "the saved text" '\xfeffhidden mark typed' "$(ini_raw 'Paplet 1' text)"

kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program"
expect_eq "exit status after SIGTERM" 0 "$EXIT_STATUS"

# a new start reads it back with the character: leaving saves the text as read, unchanged
start_zovuzor second
poll_out 20 tray_icon "$ZPID" >/dev/null || fail "no tray icon after the restart"
poll 20 note_count 1 || fail "the note did not come up after the restart"
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open (still loading?)"
menu_keys "$ZPID" Escape || fail "Escape does not close the tray menu"
kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the second run"
expect_eq "exit status of the second run" 0 "$EXIT_STATUS"
expect_eq "the text after a restart" '\xfeffhidden mark typed' "$(ini_raw 'Paplet 1' text)"
[ -f "$INI.bad" ] && fail "the store was taken for damaged"

expect_quiet_log
expect_quiet_log second
