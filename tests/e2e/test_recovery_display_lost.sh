#!/bin/bash
# The X server goes away right after typing (a crash of the display server, or a logout on a desktop
# without session management): the program ends at once, but what was typed is in the recovery journal,
# and the next start, on a fresh desktop, brings it back, says so once, and the next save stores it.
#
# The restart runs in a second private desktop: this script calls itself there with "restart CONFIG".
source "$(dirname "$0")/lib.sh"

JOURNAL_SUFFIX=.journal

if [ "${2:-}" = restart ]; then
    # ---- second desktop: the same store, a new start -------------------------------------------------
    export XDG_CONFIG_HOME=$3
    INI=$XDG_CONFIG_HOME/paplt32/paplt32.ini
    [ -f "$INI$JOURNAL_SUFFIX" ] || fail "no journal beside the store before the restart"
    start_zovuzor restarted
    box=$(wait_message "$ZPID" 30) || fail "the restart did not say that changes were restored"
    screenshot restored-message
    activate "$box" || fail "the message does not take the focus"
    xdotool key Return
    poll 5 gone "$box" || fail "Return does not close the message"
    # the store is written only by a save: still the old text until then
    expect_eq "the stored text before any save" "typed before" "$(ini_get 'Paplet 1' text)"
    tray_exit "$ZPID" || fail "could not choose exit"
    wait_exit "$ZPID" 15 || fail "exit did not end the program"
    expect_eq "exit status" 0 "$EXIT_STATUS"
    expect_eq "the typed text after the restart and exit" "typed before, then lost display" \
        "$(ini_get 'Paplet 1' text)"
    expect_eq "the untouched note" "second note" "$(ini_get 'Paplet 2' text)"
    [ ! -e "$INI$JOURNAL_SUFFIX" ] || fail "the journal is still there after a save"
    expect_quiet_log restarted
    exit 0
fi

# ---- first desktop: type, then take the X server away --------------------------------------------
seed_ini <<'EOF'
[Settings]
Total=2
language=0

[Paplet%201]
text=typed before
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True

[Paplet%202]
text=second note
left=6000
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF

xvfb_pid=${DESKTOP_XVFB_PID:-}
[ -n "$xvfb_pid" ] && alive "$xvfb_pid" || fail "desktop.sh did not say which X server it started"

# the window of ZPID at X Y (client area), for the note stored there
window_at() {
    local id
    for id in $(client_windows "$ZPID"); do
        read -r wx wy _ _ <<<"$(geometry "$id")"
        [ "$wx $wy" = "$1 $2" ] && { echo "$id"; return 0; }
    done
    return 1
}

start_zovuzor
note=$(poll_out 20 window_at 100 100) || fail "the first note did not come up at 100,100"
# click into the first note's text, go to its end and type
click_into_text "$note" || fail "the note did not take the focus"
xdotool key ctrl+End
xdotool type --delay 30 ', then'
# the journal follows shortly after the first key
poll 10 test -f "$INI$JOURNAL_SUFFIX" || fail "no journal within 10 s of typing"
written=$(file_stamp "$INI$JOURNAL_SUFFIX")
# more keys, and the display goes away at once: these are only in memory
xdotool type --delay 30 ' lost display'
# the tray menu opens only once the program has read every key before the click
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open"
screenshot typed
[ "$(file_stamp "$INI$JOURNAL_SUFFIX")" = "$written" ] || log "the journal was written again before the end"
log "stopping the X server (pid $xvfb_pid)"
kill -TERM "$xvfb_pid"
wait_exit "$ZPID" 20 || fail "the program did not end when its display went away"
log "the program ended with status $EXIT_STATUS"
[ "$EXIT_STATUS" != 0 ] || fail "the program ended with status 0 after losing its display"
[ -f "$INI$JOURNAL_SUFFIX" ] || fail "no journal beside the store after the display went away"
stamp_changed "$INI$JOURNAL_SUFFIX" "$written" || fail "the journal was not brought up to date on the way down"
expect_eq "journal file mode" 600 "$(stat -c %a "$INI$JOURNAL_SUFFIX")"
expect_eq "the stored text (the store is not written on the way down)" "typed before" "$(ini_get 'Paplet 1' text)"

bash "$(dirname "$0")/desktop.sh" -- bash "$0" "$ZOVUZOR" restart "$XDG_CONFIG_HOME" ||
    fail "the restart on a fresh desktop failed"
