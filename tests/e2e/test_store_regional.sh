#!/bin/bash
# An alarm survives a change of the regional format between runs: written under de_DE, it is read under
# en_US and en_GB and back under en_US as the same moment (3 April 2027, 14:30), never dropped and never
# moved to 4 March. A date that cannot be read at all is kept in the store as it was, and the user is
# told.
source "$(dirname "$0")/lib.sh"

note_count() { [ "$(client_windows "$ZPID" | wc -l)" = "$1" ]; }

# run_in LANG NAME: start under that regional format, let everything load, save all, and leave
run_in() {
    export LANG=$1
    start_zovuzor "$2"
    poll_out 20 tray_icon "$ZPID" >/dev/null || fail "no tray icon ($2)"
    poll 20 note_count 1 || fail "the note did not come up ($2)"
    save_all "$ZPID" || fail "save all did not write the store ($2)"
    find_message "$ZPID" >/dev/null && fail "a message came up although the alarm reads ($2)"
    kill -TERM "$ZPID"
    wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program ($2)"
    expect_eq "exit status ($2)" 0 "$EXIT_STATUS"
}

# as an earlier version wrote it under de_DE: no record of the format
seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=dentist
left=1500
top=1500
height=1800
oldheight=1800
width=2400
hasrung=False
ringearly=15
date=03.04.2027
time=14:30:00
visible=True
EOF2

run_in de_DE.UTF-8 de
expect_eq "date under de_DE" 03.04.2027 "$(ini_get 'Paplet 1' date)"
expect_eq "time under de_DE" 14:30:00 "$(ini_get 'Paplet 1' time)"

run_in en_US.UTF-8 us
expect_eq "date under en_US" 4/3/2027 "$(ini_get 'Paplet 1' date)"
expect_eq "time under en_US" "2:30:00 PM" "$(ini_get 'Paplet 1' time)"

run_in en_GB.UTF-8 gb
expect_eq "date under en_GB" 03/04/2027 "$(ini_get 'Paplet 1' date)"
expect_eq "time under en_GB" 14:30:00 "$(ini_get 'Paplet 1' time)"

run_in en_US.UTF-8 us-again
expect_eq "date back under en_US" 4/3/2027 "$(ini_get 'Paplet 1' date)"
expect_eq "ringearly kept" 15 "$(ini_get 'Paplet 1' ringearly)"

# A German date from an earlier version, read under en_US: no format to read it in. Kept, and told.
export LANG=en_US.UTF-8
rm -rf "$XDG_CONFIG_HOME/paplt32"
seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=dentist
date=15.03.2027
time=14:30:00
visible=True
EOF2
start_zovuzor unreadable
dismiss_message "$ZPID" 30 unreadable-alarm || fail "no message about the alarm that cannot be read"
poll 20 note_count 1 || fail "the note did not come up"
save_all "$ZPID" || fail "save all did not write the store"
kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "the unreadable date, kept" 15.03.2027 "$(ini_get 'Paplet 1' date)"
expect_eq "the time beside it, kept" 14:30:00 "$(ini_get 'Paplet 1' time)"

for log in de us gb us-again unreadable; do expect_quiet_log "$log"; done
