#!/bin/bash
# desktop: --bus
# A screen reader reads a note through the accessibility bus (AT-SPI): a window named after its caption
# with three named buttons that have a press action in its caption bar. Pressing roll-up there rolls the
# note up and roll-down brings it back; typing renames the window; every control of the settings dialog
# has a name; a new note reads the same; the alarm window comes up as an alert named with its time, the
# note's caption in it.
source "$(dirname "$0")/lib.sh"

A11Y="/usr/bin/python3 $(dirname "$0")/a11y.py"
avoid_midnight
# due at the note's first tick, 20 s after the start: the checks of the note run meanwhile
alarm_texts 60
seed_ini <<INI
[Settings]
Total=2
language=0
wave=none

[Paplet%201]
text=shopping list
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True

[Paplet%202]
text=dentist
left=6000
top=1500
height=1800
oldheight=1800
width=2400
hasrung=False
ringearly=0
date=$ALARM_DATE
time=$ALARM_TIME
visible=False
INI

# The accessibility bus of this session, and the program told to use it whether or not a screen reader
# has said it is there.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
E2E_PIDS+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset NO_AT_BRIDGE
no_sound_server
start_zovuzor
note=$(poll_out 20 client_windows "$ZPID") || fail "the note was not shown"
a11y_window() { $A11Y windows "$ZPID" | grep -qxF "$1"; }
poll 20 a11y_window "$(printf 'frame\tshopping list')" ||
    fail "no window named 'shopping list' on the accessibility bus: $($A11Y windows "$ZPID" | tr '\t\n' ' |')"
$A11Y dump "$ZPID" "shopping list" >"$SHOTS/note.txt"

buttons=$($A11Y buttons "$ZPID" "shopping list")
expect_eq "the caption bar's buttons" "$(printf 'note menu\tPress\nroll up\tPress\ndelete\tPress')" "$buttons"

read -r _ _ _ expanded <<<"$(geometry "$note")"
height_is() { read -r _ _ _ h <<<"$(geometry "$note")"; [ "$h" = "$1" ]; }
rolled_up() { read -r _ _ _ h <<<"$(geometry "$note")"; [ "$h" -lt "$expanded" ] && [ "$h" -le 40 ]; }
$A11Y press "$ZPID" "shopping list" "roll up" || fail "no 'roll up' button to press"
poll 5 rolled_up || fail "pressing 'roll up' did not roll the note up: $(geometry "$note")"
screenshot rolled-up
shows_roll_down() { $A11Y buttons "$ZPID" "shopping list" | grep -q "^roll down"; }
poll 5 shows_roll_down || fail "the rolled-up note offers no 'roll down': $($A11Y buttons "$ZPID" "shopping list" | tr '\t\n' ' |')"
$A11Y press "$ZPID" "shopping list" "roll down" || fail "no 'roll down' button to press"
poll 5 height_is "$expanded" || fail "pressing 'roll down' did not bring the height $expanded back: $(geometry "$note")"

# Typing renames the window.
click_into_text "$note" || fail "the note did not become active"
xdotool key End
xdotool type --delay 40 " now"
poll 5 a11y_window "$(printf 'frame\tshopping list now')" ||
    fail "the window's name did not follow the text: $($A11Y windows "$ZPID" | tr '\t\n' ' |')"

# The settings dialog: every control that takes the keyboard has a name or a label.
tray_choose "$ZPID" "$MENU_SETTINGS" || fail "could not choose settings"
dlg=$(wait_titled "$ZPID" '^Settings$' 10) || fail "the settings dialog did not open"
poll 10 a11y_window "$(printf 'dialog\tSettings')" || fail "the settings dialog is not on the accessibility bus"
$A11Y dump "$ZPID" Settings >"$SHOTS/settings.txt"
missing=$($A11Y unnamed "$ZPID" Settings) || error "controls of the settings dialog without a name: $missing"
activate "$dlg"
xdotool key Escape
poll 5 gone "$dlg" || fail "Escape did not close the settings dialog"

# A note made while the screen reader listens is read the same way.
tray_choose "$ZPID" "$MENU_NEW" || fail "could not choose new"
poll 10 a11y_window "$(printf 'frame\tuntitled')" ||
    fail "no window named 'untitled' after 'new': $($A11Y windows "$ZPID" | tr '\t\n' ' |')"
expect_eq "the new note's buttons" "$(printf 'note menu\tPress\nroll up\tPress\ndelete\tPress')" \
    "$($A11Y buttons "$ZPID" untitled)"

# The alarm of the hidden note: an alert named with its time, the note's caption in it, OK named.
poll 30 a11y_window "$(printf 'alert\tAlarm %s' "$ALARM_TIME")" ||
    fail "no alert 'Alarm $ALARM_TIME' on the accessibility bus: $($A11Y windows "$ZPID" | tr '\t\n' ' |')"
$A11Y dump "$ZPID" "Alarm $ALARM_TIME" >"$SHOTS/alarm.txt"
grep -q "\[label\] 'dentist'" "$SHOTS/alarm.txt" || error "the alert does not hold the note's caption: $(cat "$SHOTS/alarm.txt")"
grep -q "\[push button\] 'OK' actions=Press" "$SHOTS/alarm.txt" || error "the alert's OK button is not named: $(cat "$SHOTS/alarm.txt")"
alarm=$(wait_titled "$ZPID" '^Alarm ' 5) || fail "no alarm window"
activate "$alarm"
xdotool key Return
poll 5 gone "$alarm" || fail "Return did not acknowledge the alarm"

expect_quiet_log
