#!/bin/bash
# The store is a link into a dotfiles folder that is not there yet (a drive not mounted): the start says so,
# nothing replaces the link, what the user writes is kept in the journal beside the link, and the session's
# end (SIGTERM) fails with a non-zero status. Once the folder is back, the next start brings the note
# back beside the target's notes, and the exit writes it into the target.
source "$(dirname "$0")/lib.sh"

dots=$HOME/dotfiles
mkdir -p "$(dirname "$INI")"
chmod 700 "$(dirname "$INI")"
ln -s "$dots/paplt32.ini" "$INI"

start_zovuzor
dismiss_message "$ZPID" 30 link-missing || fail "the start did not say that the link's target is missing"
grep -q "$dots/paplt32.ini" "$E2E_TMP/zovuzor.log" && fail "the message went to the log, not to the user"
# no notes: "new" is the third enabled item of the tray menu
tray_choose "$ZPID" 3 || fail "could not choose new"
poll 10 count_is 1 || fail "new made no note window"
note=$(client_windows "$ZPID")
poll 5 is_active "$note" || activate "$note" || fail "the new note does not take the keyboard"
xdotool type --delay 30 'written while away'
poll 10 journal_holds 'written while away' || fail "the typed note did not reach the journal beside the link"
kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program"
[ "$EXIT_STATUS" != 0 ] || fail "the program ended with status 0 although it could not save"
[ -L "$INI" ] || fail "the link was replaced"
[ ! -e "$INI" ] || fail "the link's target was made"
journal_holds 'written while away' || fail "the journal lost the note"
grep -q 'could not save' "$E2E_TMP/zovuzor.log" || fail "nothing said on the way out that the save failed"

# the dotfiles drive is back, with the notes of another machine
mkdir -p "$dots"
cat >"$dots/paplt32.ini" <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=in the dotfiles
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2
start_zovuzor back
dismiss_message "$ZPID" 30 brought-back || fail "the start with the target back did not say what came back"
poll 10 count_is 2 || fail "expected the target's note and the one written while away"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
[ -L "$INI" ] || fail "the link was replaced"
expect_eq "the target's note" "in the dotfiles" "$(ini_get 'Paplet 1' text)"
expect_eq "the note written while away" "written while away" "$(ini_get 'Paplet 2' text)"
[ ! -e "$INI.journal" ] && [ ! -e "$dots/paplt32.ini.journal" ] || fail "a journal is left after the exit saved"
expect_quiet_log back
