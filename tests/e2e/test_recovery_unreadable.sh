#!/bin/bash
# The store cannot be read when the user writes a new note and the session ends (SIGTERM): the save fails
# and the recovery journal keeps the note. The user mends the store before the next start: the note comes
# back beside the store's notes, the user is told what came back and why, and the exit writes both.
# (Mode 000 makes the file unreadable; root reads any file, so there a folder stands in its place.)
source "$(dirname "$0")/lib.sh"

seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=from the file
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2
mv "$INI" "$E2E_TMP/store"
if [ "$(id -u)" = 0 ]; then
    mkdir "$INI"
else
    cp -p "$E2E_TMP/store" "$INI"
    chmod 000 "$INI"
fi

start_zovuzor
dismiss_message "$ZPID" 30 unreadable-message || fail "no message that the store cannot be read"
# no notes: "new" is the third enabled item of the tray menu
tray_choose "$ZPID" 3 || fail "could not choose new"
poll 10 count_is 1 || fail "new made no note window"
note=$(client_windows "$ZPID")
poll 5 is_active "$note" || activate "$note" || fail "the new note does not take the keyboard"
xdotool type --delay 30 'typed while unreadable'
poll 10 journal_holds 'typed while unreadable' || fail "the typed note did not reach the journal"
kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program"
[ "$EXIT_STATUS" != 0 ] || fail "the program ended with status 0 although it could not save"

# mended as the message asked
if [ -d "$INI" ]; then
    rmdir "$INI"
    mv "$E2E_TMP/store" "$INI"
else
    chmod 600 "$INI"
fi
start_zovuzor mended
dismiss_message "$ZPID" 30 brought-back || fail "the start after mending did not say what came back"
poll 10 count_is 2 || fail "not both notes are shown after mending"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "notes stored" 2 "$(ini_get Settings Total)"
expect_eq "the store's note" "from the file" "$(ini_get 'Paplet 1' text)"
expect_eq "the note typed while the store was unreadable" "typed while unreadable" "$(ini_get 'Paplet 2' text)"
[ ! -e "$INI.journal" ] || fail "the journal is still there after the exit saved"
expect_quiet_log mended
