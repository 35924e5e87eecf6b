#!/bin/bash
# Another program (a sync tool, the program on another machine sharing the home) changes the store while
# Zovuzor runs. "save all" keeps that version beside the store as a private dated copy and says where; so
# does the session's end (SIGTERM), on standard error and at the next start, without any message box.
source "$(dirname "$0")/lib.sh"

outside_store() { # outside_store TEXT: the store as the other program writes it, with one note of TEXT
    cat >"$INI.other" <<EOF2
[Settings]
Total=1
language=0

[Paplet%201]
text=$1
left=6000
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2
    mv "$INI.other" "$INI"
}
copy_holding() { grep -l "$1" "$INI".outside-* 2>/dev/null | head -1; }

seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=ours
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2

start_zovuzor
poll_out 20 client_windows "$ZPID" >/dev/null || fail "no note window"
outside_store "first from outside"
tray_choose "$ZPID" "$MENU_SAVE" || fail "could not choose save all"
dismiss_message "$ZPID" 15 outside-copy || fail "save all did not say where the outside version is kept"
expect_eq "the saved note" "ours" "$(ini_get 'Paplet 1' text)"
first=$(copy_holding "first from outside") || true
[ -n "$first" ] || fail "no copy holds the version from outside"
expect_eq "the copy's mode" 600 "$(stat -c %a "$first")"

outside_store "second from outside"
kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "the saved note" "ours" "$(ini_get 'Paplet 1' text)"
second=$(copy_holding "second from outside") || true
[ -n "$second" ] || fail "no copy holds the second version from outside"
grep -q "changed the notes file.*$(basename "$second")" "$E2E_TMP/zovuzor.log" ||
    fail "the way out did not say where the outside version is kept"

start_zovuzor next
box=$(wait_message "$ZPID" 30) || fail "the next start did not tell of the copy"
screenshot told-at-next-start
activate "$box" || fail "the message does not take the focus"
xdotool key Return
poll 5 gone "$box" || fail "Return does not close the message"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "copies kept" 2 "$(ls "$INI".outside-* | wc -l)"
expect_quiet_log next
