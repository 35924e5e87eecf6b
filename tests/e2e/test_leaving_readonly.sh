#!/bin/bash
# SIGTERM while the store cannot be written: the program asks nothing and waits for nobody, ends within
# 5 s with a non-zero status, leaves the store untouched and keeps the changes in the recovery journal;
# the next start, with the store writable again, brings them back and says what happened.
source "$(dirname "$0")/lib.sh"

seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=stored
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2
chmod 444 "$INI"
cp -p "$INI" "$E2E_TMP/store-before"

start_zovuzor
note=$(poll_out 20 client_windows "$ZPID") || fail "no note window"
click_into_text "$note" || fail "the note did not take the focus"
xdotool key ctrl+End
xdotool type --delay 30 ' and changed'
# the tray menu opens only once the program has read every key before the click
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open"
menu_keys "$ZPID" Escape || fail "Escape does not close the tray menu"

kill -TERM "$ZPID"
t0=$(now_ms)
wait_exit "$ZPID" 5 || fail "SIGTERM did not end the program within 5 s"
log "ended $(($(now_ms) - t0)) ms after SIGTERM with status $EXIT_STATUS"
[ "$EXIT_STATUS" != 0 ] || fail "the program ended with status 0 although it could not save"
cmp "$E2E_TMP/store-before" "$INI" || fail "the read-only store was changed"
expect_eq "store mode" 444 "$(stat -c %a "$INI")"
journal_holds 'stored and changed' || fail "the journal does not hold the change"
grep -q 'could not save' "$E2E_TMP/zovuzor.log" || fail "nothing said on the way out that the save failed"

chmod 600 "$INI"
start_zovuzor restarted
box=$(wait_message "$ZPID" 30) || fail "the restart did not say that changes were restored"
screenshot restored-message
activate "$box" || fail "the message does not take the focus"
xdotool key Return
poll 5 gone "$box" || fail "Return does not close the message"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "the text after the restart and exit" "stored and changed" "$(ini_get 'Paplet 1' text)"
[ ! -e "$INI.journal" ] || fail "the journal is still there after a save"
expect_quiet_log restarted
