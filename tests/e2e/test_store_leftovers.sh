#!/bin/bash
# A save killed half-way (SIGKILL while "save all" writes a big store) leaves the store whole, old or new,
# and the next start removes what the killed save left beside it; so are the ".paplt32-XXXXXX" folders an
# earlier version left, with copies of the notes inside. A killed save never leaves such a folder.
source "$(dirname "$0")/lib.sh"

# 1000 hidden notes of 1900 characters each: a store of about 2 MB, as earlier versions wrote it
python3 - <<'PY' | seed_ini
n = 1000
print("[Settings]\nTotal=%d\nlanguage=0\n" % n)
for i in range(1, n + 1):
    body = ("note %d " % i + "lorem ipsum dolor sit amet, " * 80)[:1900]
    print('[Paplet%%20%d]\ntext="%s"\nleft=%d\ntop=1500\nheight=1800\noldheight=1800\nwidth=2400\nvisible=False\n'
          % (i, body, 1500 + i))
PY
folder=$(dirname "$INI")
mkdir -p "$folder/.paplt32-Ab12Cd"
cp "$INI" "$folder/.paplt32-Ab12Cd/write.ini"
cp "$INI" "$folder/.paplt32-Ab12Cd/check.ini"
chmod -R go-rwx "$folder"

leftovers() { find "$folder" -mindepth 1 -maxdepth 1 \( -name '.paplt32-*' -o -name '*.saving' \) | sort; }
loaded() { open_tray_menu "$ZPID" >/dev/null && menu_keys "$ZPID" Escape; }
# store_whole: the store reads as one whole file: the notes as seeded and the new ones of each try (the
# program rewrites the file in its own form at start-up already)
store_whole() {
    [ "$(head -c 9 "$INI")" = "; Zovuzor" ] && [ "$(tail -1 "$INI")" = "; end" ] &&
        [ "$(ini_get Settings Total)" -ge 1000 ] && ini_get 'Paplet 1000' text | grep -q '^note 1000 '
}

start_zovuzor first
poll_out 30 tray_icon "$ZPID" >/dev/null || fail "no tray icon"
poll 120 loaded || fail "the tray menu never opened: the notes did not finish loading"

# "save all" (a new note each time, so that there is something to write), and SIGKILL as soon as the save
# has a file of its own beside the store; a save that ends before it is seen gets another try
# saving_file: a file or folder of a save in progress (this program's, or an earlier version's)
saving_file() {
    local f
    [ -e "$INI.saving" ] && return 0
    for f in "$folder"/.paplt32-*; do
        [ -e "$f" ] && [ "$f" != "$folder/.paplt32-Ab12Cd" ] && return 0
    done
    return 1
}
caught=
for try in 1 2 3 4 5 6; do
    stamp=$(file_stamp "$INI")
    tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new"
    open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open"
    keys=()
    for _ in $(seq "$MENU_SAVE"); do keys+=(Down); done
    xdotool key --delay 40 "${keys[@]}"
    xdotool key Return
    end=$(($(now_ms) + 30000))
    while [ "$(now_ms)" -lt "$end" ]; do
        if saving_file; then
            kill -KILL "$ZPID"
            caught=$try
            break 2
        fi
        [ "$(file_stamp "$INI")" != "$stamp" ] && break # the save ended first
    done
    log "try $try: the save ended before it was seen"
done
kill -KILL "$ZPID" 2>/dev/null
wait_exit "$ZPID" 10 || fail "the program did not end on SIGKILL"
[ -n "$caught" ] || fail "no save was caught in progress in $try tries"
log "killed during the save (try $caught); left beside the store: $(leftovers | xargs -r -n1 basename | tr '\n' ' ')"
store_whole || fail "the store is neither the old file nor the new one after SIGKILL"

# On a slow machine the new note of the killed run may have reached the recovery journal before the kill:
# then the restart may bring it back and say so, which is right; the message is answered as a user would.
journal_left=
[ -e "$INI.journal" ] && journal_left=1
start_zovuzor second
poll_out 30 tray_icon "$ZPID" >/dev/null || fail "no tray icon after the restart"
loaded_or_told() { find_message "$ZPID" >/dev/null || loaded; }
poll 120 loaded_or_told || fail "the notes did not finish loading after the restart"
if message=$(find_message "$ZPID"); then
    [ -n "$journal_left" ] || fail "the restart showed a message though no journal was left"
    log "the journal left by the kill was brought back"
    activate "$message"
    xdotool key Return
    poll 10 gone "$message" || fail "the recovery message did not close"
    poll 30 loaded || fail "the tray menu does not open after the recovery message"
fi
find_message "$ZPID" >/dev/null && fail "the restart reported the store as damaged"
poll 10 test -z "$(leftovers)" || fail "left beside the store after the restart: $(leftovers)"
[ -f "$INI.bad" ] && fail "the store was taken for damaged"

# a save now leaves nothing beside the store either
tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new after the restart"
save_all "$ZPID" || fail "save all did not write the store"
[ -z "$(leftovers)" ] || fail "a save left: $(leftovers)"
kill -TERM "$ZPID"
wait_exit "$ZPID" 30 || fail "SIGTERM did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
store_whole || fail "the store is not whole after leaving"
[ -z "$(leftovers)" ] || fail "leaving left: $(leftovers)"
