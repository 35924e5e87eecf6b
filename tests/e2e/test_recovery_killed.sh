#!/bin/bash
# Killed outright (SIGKILL, as the out-of-memory killer does) a moment after typing: what was typed
# reaches the recovery journal within about two seconds, and the next start brings it back and says so.
source "$(dirname "$0")/lib.sh"

seed_ini <<'EOF2'
[Settings]
Total=1
language=1

[Paplet%201]
text=before
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2

start_zovuzor
note=$(poll_out 20 client_windows "$ZPID") || fail "no note window"
click_into_text "$note" || fail "the note did not take the focus"
xdotool key ctrl+End
t0=$(now_ms)
xdotool type --delay 30 ', typed and killed'
poll 10 journal_holds 'before, typed and killed' || fail "the typed text did not reach the journal within 10 s"
log "the whole text was in the journal $(($(now_ms) - t0)) ms after the first key"
expect_eq "journal file mode" 600 "$(stat -c %a "$INI.journal")"
kill -KILL "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGKILL did not end the program"
expect_eq "the stored text (only a save writes the store)" before "$(ini_get 'Paplet 1' text)"

start_zovuzor restarted
box=$(wait_message "$ZPID" 30) || fail "the restart did not say that changes were restored"
screenshot restored-message
activate "$box" || fail "the message does not take the focus"
xdotool key Return
poll 5 gone "$box" || fail "Return does not close the message"
save_all "$ZPID" || fail "save all did not write the store"
expect_eq "the text after the restart and save all" "before, typed and killed" "$(ini_get 'Paplet 1' text)"
[ ! -e "$INI.journal" ] || fail "the journal is still there after a save"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_quiet_log restarted
