#!/bin/bash
# Short-lived notes do not pile up over weeks of uptime: a note made with "new" and deleted with its close
# button gives back its X windows, its number stays taken, and the deleted notes are not saved.
source "$(dirname "$0")/lib.sh"

seed_ini <<'EOF2'
[Settings]
Total=1
language=0
confirmdelete=False

[Paplet%201]
text=kept note
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True
EOF2

# x_windows PID: the X windows the program's connection holds now (the X-Resource extension's count)
x_windows() {
    xrestop -b -m 1 2>/dev/null | awk -v pid="$1" '
        /^[0-9]+ - / { cur = ""; if (match($0, /PID: *[0-9]+/)) { cur = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", cur) } }
        $1 == "windows" && cur == pid { print $3; exit }'
}
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
note_count_is() { count_is "$1"; }
# the kept note is told apart by its place (new notes come up centred)
is_kept() { [ "$(geometry "$1" | awk '{print $1}')" = 100 ]; }

# make_and_delete: "new" from the tray menu, then the new note's close button
make_and_delete() {
    tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new"
    poll 10 note_count_is 2 || fail "the new note did not come up"
    local id x y w h note=
    for id in $(client_windows "$ZPID"); do
        is_kept "$id" || note=$id
    done
    read -r x y w h <<<"$(geometry "$note")"
    # the close button: 16 pixels wide, two from the caption bar's right end, inside the 4-pixel frame
    xdotool mousemove $((x + w - 4 - 18 + 8)) $((y + 4 + 8))
    sleep 0.05
    xdotool click 1
    poll 10 note_count_is 1 || fail "the close button did not delete the new note"
}

start_zovuzor
poll_out 30 tray_icon "$ZPID" >/dev/null || fail "no tray icon"
poll 10 note_count_is 1 || fail "the stored note did not come up"

for _ in 1 2 3; do make_and_delete; done # warm-up: menus, fonts and caches filled once
poll_out 10 x_windows "$ZPID" >/dev/null || fail "xrestop does not report the program"
windows_before=$(x_windows "$ZPID")
rss_before=$(rss_kib "$ZPID")
for _ in $(seq 20); do make_and_delete; done
windows_after=$(x_windows "$ZPID")
log "X windows ${windows_before} -> ${windows_after}; RSS ${rss_before} -> $(rss_kib "$ZPID") KiB after 20 notes"
expect_eq "X windows after 20 notes made and deleted" "$windows_before" "$windows_after"

# one more note: only the live ones are saved
tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new"
poll 10 note_count_is 2 || fail "the last new note did not come up"
save_all "$ZPID" || fail "save all did not write the store"
expect_eq "notes saved" 2 "$(ini_get Settings Total)"
expect_eq "the kept note" "kept note" "$(ini_get 'Paplet 1' text)"
kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
