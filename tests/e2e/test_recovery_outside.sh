#!/bin/bash
# Killed after typing (the journal keeps the text), then a sync tool brings a newer store with a note from
# another machine: the next start keeps the file's notes and brings the typed text back beside them, says
# so, and the exit writes all of it.
source "$(dirname "$0")/lib.sh"

seed_ini <<'EOF2'
[Settings]
Total=1
language=0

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
xdotool type --delay 30 ', typed'
poll 10 journal_holds 'before, typed' || fail "the typed text did not reach the journal"
kill -KILL "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGKILL did not end the program"

# the sync tool writes the newer file beside the old one and renames it into place
cat >"$INI.sync-tmp" <<'EOF2'
[Settings]
Total=2
language=0

[Paplet%201]
text=before
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True

[Paplet%202]
text=from the other machine
left=6000
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2
mv "$INI.sync-tmp" "$INI"

start_zovuzor restarted
dismiss_message "$ZPID" 30 brought-back || fail "the restart did not say what came back"
poll 10 count_is 3 || fail "expected the file's two notes and the typed one"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "notes stored" 3 "$(ini_get Settings Total)"
expect_eq "the file's first note" "before" "$(ini_get 'Paplet 1' text)"
expect_eq "the note from outside" "from the other machine" "$(ini_get 'Paplet 2' text)"
expect_eq "the typed text" "before, typed" "$(ini_get 'Paplet 3' text)"
[ ! -e "$INI.journal" ] || fail "the journal is still there after the exit saved"
expect_quiet_log restarted
