# Helpers for the tests of notes on screens that change. Sourced after lib.sh by a test that runs inside
# tests/e2e/screens.sh (see there): no window manager unless the test starts one, no tray.
# shellcheck shell=bash

# start_wm: openbox on the test's display; WM_PID. Ready once it runs its start-up command: it owns the
# screen well before, but a window mapped in between may never be managed.
WM_PID=
start_wm() {
    local ready=$E2E_TMP/wm-ready
    rm -f "$ready"
    openbox --sm-disable --startup "touch $ready" >>"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    E2E_PIDS+=("$WM_PID")
    poll 10 test -e "$ready" || fail "openbox did not come up"
    log "openbox pid $WM_PID"
}

# set_scale DPI: the desktop's scale as Qt reads it at start (Xft.dpi; 96 is 100 %)
set_scale() { echo "Xft.dpi: $1" | xrdb -merge; }

# stop_zovuzor: end the program as a session end does (it saves) and wait for it
stop_zovuzor() {
    kill -TERM "$ZPID"
    wait_exit "$ZPID" 15 || fail "the program did not end after TERM"
    [ "$EXIT_STATUS" = 0 ] || fail "the program ended with status $EXIT_STATUS"
}

# note_windows: the program's mapped top-level windows that are not menus (with or without a window
# manager), one id a line
note_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$ZPID" 2>/dev/null); do
        override_redirect "$id" || echo "$id"
    done
    return 0
}

# note_geometries: "X Y W H" of every note window in screen pixels, sorted
note_geometries() {
    local id
    for id in $(note_windows); do geometry "$id"; done | sort -n -k3 -k1 -k2
}

# geometries_are EXPECTED: note_geometries prints EXPECTED exactly
geometries_are() { [ "$(note_geometries)" = "$1" ]; }

# expect_geometries WHAT EXPECTED: wait until the note windows are where EXPECTED says ("X Y W H" lines in
# the order of note_geometries)
expect_geometries() {
    local expected
    expected=$(sort -n -k3 -k1 -k2 <<<"$2")
    poll 10 geometries_are "$expected" && return 0
    error "$1: the notes are at
$(note_geometries)
expected
$expected"
}

# expect_stored SECTION "LEFT TOP WIDTH HEIGHT": the store holds that place and size, in twips (plain
# numbers: read as written)
expect_stored() {
    local got
    got="$(ini_raw "$1" left) $(ini_raw "$1" top) $(ini_raw "$1" width) $(ini_raw "$1" height)"
    [ "$got" = "$2" ] || error "$1 stored at $got, expected $2"
}

# note_section N LEFT TOP WIDTH HEIGHT [VISIBLE]: one note's section of the store, in twips
note_section() {
    printf '[Paplet%%20%s]\ntext=note %s\nleft=%s\ntop=%s\nwidth=%s\nheight=%s\noldheight=%s\nvisible=%s\n\n' \
        "$1" "$1" "$2" "$3" "$4" "$5" "$5" "${6:-True}"
}

# wait_settled N: N note windows are mapped and have kept their places for half a second (the window
# manager has placed them)
wait_settled() {
    local n=$1 before now end=$(($(now_ms) + 15000)) same=0
    before=$(note_geometries)
    while [ "$(now_ms)" -lt "$end" ]; do
        sleep 0.1
        now=$(note_geometries)
        if [ "$now" = "$before" ] && [ "$(wc -l <<<"$now")" = "$n" ] && [ -n "$now" ]; then
            same=$((same + 1))
            [ $same -ge 5 ] && return 0
        else
            same=0
        fi
        before=$now
    done
    fail "$n note windows did not settle; there are
$(note_geometries)"
}

# all_within W H: every note window lies wholly within 0,0 W x H (screen pixels)
all_within() {
    local x y w h
    while read -r x y w h; do
        [ -n "$x" ] || continue
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$1" ] && [ $((y + h)) -le "$2" ] || return 1
    done <<<"$(note_geometries)"
}
