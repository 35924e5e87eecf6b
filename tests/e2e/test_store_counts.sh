#!/bin/bash
# Counts that do not match the notes never cost one, and a store cut short is found out:
# - "Total" 10 over 12 sections: all 12 come back, and "new" + "save all" overwrites none of them;
# - "Total" 32767 over 3 sections: the program starts in seconds with the 3 notes, and saves 3;
# - a store cut short at a line end: taken as damaged (kept as .bad), the notes before the cut come back.
# Each time the user is told (a message box) and the file as it was is kept as paplt32.ini.bad.
source "$(dirname "$0")/lib.sh"

note_section() { # note_section K TEXT
    printf '[Paplet%%20%d]\ntext=%s\nleft=%d\ntop=%d\nheight=900\noldheight=900\nwidth=1500\nvisible=True\n\n' \
        "$1" "$2" $((1500 + $1 * 300)) $((1500 + $1 * 150))
}
note_count() { [ "$(client_windows "$ZPID" | wc -l)" = "$1" ]; }
fresh_store() { rm -rf "$XDG_CONFIG_HOME/paplt32"; seed_ini; cp "$INI" "$E2E_TMP/seeded.ini"; }
stop() {
    kill -TERM "$ZPID"
    wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program ($1)"
    expect_eq "exit status ($1)" 0 "$EXIT_STATUS"
}

# --- "Total" 10 over 12 sections
{
    printf '[Settings]\nTotal=10\nlanguage=0\n\n'
    for k in $(seq 12); do note_section "$k" "note $k"; done
} | fresh_store
start_zovuzor below
dismiss_message "$ZPID" 30 below-count || fail "no message about the damaged count"
cmp -s "$INI.bad" "$E2E_TMP/seeded.ini" || fail "the store as found was not kept as paplt32.ini.bad"
poll 30 note_count 12 || fail "expected all 12 notes, got $(client_windows "$ZPID" | wc -l)"
before=$(client_windows "$ZPID")
tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new"
poll 10 note_count 13 || fail "new made no note window"
save_all "$ZPID" || fail "save all did not write the store"
expect_eq "Total after new + save all" 13 "$(ini_get Settings Total)"
for k in $(seq 12); do
    expect_eq "note $k after new + save all" "note $k" "$(ini_get "Paplet $k" text)"
done
expect_eq "the new note" "" "$(ini_get 'Paplet 13' text)"
stop "below the count"

# --- "Total" 32767 over 3 sections
{
    printf '[Settings]\nTotal=32767\nlanguage=0\n\n'
    for k in 1 2 3; do note_section "$k" "note $k"; done
} | fresh_store
start_zovuzor beyond
# an earlier version took over ten minutes and gigabytes here
dismiss_message "$ZPID" 60 beyond-count || fail "no message about the damaged count within 60 s"
cmp -s "$INI.bad" "$E2E_TMP/seeded.ini" || fail "the store as found was not kept as paplt32.ini.bad"
poll 60 note_count 3 || fail "expected the 3 notes, got $(client_windows "$ZPID" | wc -l)"
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open (still loading?)"
menu_keys "$ZPID" Escape || fail "Escape does not close the tray menu"
stop "far beyond the count"
expect_eq "Total after leaving" 3 "$(ini_get Settings Total)"
ini_raw 'Paplet 4' text >/dev/null && fail "a fourth note was saved"
expect_eq "note 3 after leaving" "note 3" "$(ini_get 'Paplet 3' text)"

# --- a store cut short at a line end, inside the third of four notes
{
    printf '[Settings]\nTotal=4\nlanguage=0\n\n'
    for k in 1 2 3 4; do note_section "$k" "note $k"; done
} | fresh_store
start_zovuzor written
poll 30 note_count 4 || fail "the 4 notes did not come up"
tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new"
poll 10 note_count 5 || fail "new made no note window"
save_all "$ZPID" || fail "save all did not write the store"
stop "writing the store"
[ "$(tail -1 "$INI")" = "; end" ] || fail "the store written does not end with its last line"
cut=$(grep -n '^text=note 3$' "$INI" | cut -d: -f1)
[ -n "$cut" ] || fail "no third note in the store written"
head -n "$((cut + 1))" "$INI" >"$E2E_TMP/cut.ini"
cp "$E2E_TMP/cut.ini" "$INI"
start_zovuzor cut
dismiss_message "$ZPID" 30 cut-short || fail "no message about the store cut short"
cmp -s "$INI.bad" "$E2E_TMP/cut.ini" || fail "the store cut short was not kept as paplt32.ini.bad"
poll 30 note_count 3 || fail "expected the 3 notes before the cut, got $(client_windows "$ZPID" | wc -l)"
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open (still loading?)"
menu_keys "$ZPID" Escape || fail "Escape does not close the tray menu"
stop "cut short"
for k in 1 2 3; do
    expect_eq "note $k after the cut" "note $k" "$(ini_get "Paplet $k" text)"
done
expect_eq "Total after the cut" 3 "$(ini_get Settings Total)"

for log in below beyond written cut; do expect_quiet_log "$log"; done
