#!/bin/bash
# A note's text is kept character for character: a stored no-break space, line separator (U+2028),
# paragraph separator (U+2029) and lone CR survive typing elsewhere in the note, "save all" and a new
# start. (Typed with xdotool, characters missing from the keyboard map arrive only now and then: xdotool
# maps them onto a spare key for a moment. The unit tests type them.)
source "$(dirname "$0")/lib.sh"

# text_is SECTION EXPECTED: the stored text equals EXPECTED (given with \uXXXX and \r escapes)
text_is() {
    local got
    got=$(ini_get "$1" text) || { echo "no text in [$1]" >&2; return 1; }
    python3 - "$got" "$2" <<'PY'
import sys
got, expected = sys.argv[1], sys.argv[2].encode().decode("unicode_escape")
if got != expected:
    sys.exit("stored %r, expected %r" % (got, expected))
PY
}

# U+00A0, U+2028, U+2029 and a lone CR as the store holds them: UTF-8, the CR escaped
printf '[Settings]\nTotal=1\nlanguage=0\n\n[Paplet%%201]\ntext="a\xc2\xa0b\xe2\x80\xa8c\\rd\xe2\x80\xa9e"\n%s\n' \
    'left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True' | seed_ini
stored='a\u00a0b\u2028c\rd\u2029e'
text_is "Paplet 1" "$stored" || fail "the seeded store does not read as intended"

start_zovuzor
note=$(poll_out 20 client_windows "$ZPID") || fail "no note window"
click_into_text "$note" || fail "the note did not take the focus"
xdotool key ctrl+End
xdotool type --delay 40 '! more'
screenshot typed
save_all "$ZPID" || fail "save all did not write the store"
typed="$stored! more"
text_is "Paplet 1" "$typed" || fail "after typing at the end and save all: $(text_is "Paplet 1" "$typed" 2>&1)"

# a new start shows it, and its exit writes it back unchanged
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
start_zovuzor second
note=$(poll_out 20 client_windows "$ZPID") || fail "no note window after the new start"
screenshot restarted
tray_exit "$ZPID" || fail "could not choose exit after the new start"
wait_exit "$ZPID" 15 || fail "exit did not end the second start"
expect_eq "exit status" 0 "$EXIT_STATUS"
text_is "Paplet 1" "$typed" || fail "after a new start and exit: $(text_is "Paplet 1" "$typed" 2>&1)"

expect_quiet_log
expect_quiet_log second
