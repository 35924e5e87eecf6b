#!/bin/bash
# The window manager offers a minimise button on every window, also on the program's modal ones, which
# nothing would bring back: the alarm window, a dialog and a message box each come back at once when
# minimised. The alarm here has a wave file without sound in it, repeated: the bundled chime rings
# instead, the program stays responsive, and OK, the tray menu and SIGTERM all still work.
source "$(dirname "$0")/lib.sh"

avoid_midnight
alarm_texts 60
silent=$E2E_TMP/silent.wav
# a RIFF/WAVE header of 16-bit mono PCM whose data chunk holds 0 bytes
python3 -c '
import struct, sys
fmt = struct.pack("<HHIIHH", 1, 1, 22050, 44100, 2, 16)
body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", 0)
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)' "$silent"
seed_ini <<EOF2
[Settings]
Total=2
language=0
confirmdelete=True
wave=$silent
repeatwave=True

[Paplet%201]
text=wake up
left=1500
top=1500
height=1800
oldheight=1800
width=2400
ringearly=0
date=$ALARM_DATE
time=$ALARM_TIME
visible=True

[Paplet%202]
text=second note
left=6000
top=1500
height=1800
oldheight=1800
width=2400
visible=True
EOF2

# shown ID: mapped and not minimised
shown() { viewable "$1" && ! has_state "$1" HIDDEN; }
# minimise ID WHAT: minimise the window as its minimise button would, and expect it back for good
minimise() {
    local id=$1 what=$2
    timeout 5 xdotool windowminimize --sync "$id" >/dev/null 2>&1
    poll 10 shown "$id" || fail "$what stays minimised"
    # and it stays back (a window manager may take a moment to finish iconifying)
    for _ in $(seq 10); do
        shown "$id" || fail "$what was minimised again"
        sleep 0.1
    done
}
sounding() { record 1 "$E2E_TMP/sound.raw" && [ "$(peak "$E2E_TMP/sound.raw")" -ge 1000 ]; }
quiet() { record 1 "$E2E_TMP/sound.raw" && [ "$(peak "$E2E_TMP/sound.raw")" -lt 100 ]; }

start_sound_server
start_zovuzor
poll_out 20 tray_icon "$ZPID" >/dev/null || fail "no tray icon"
alarm=$(wait_titled "$ZPID" '^Alarm ' 30) || fail "no alarm window within 30 s"
poll 5 sounding || fail "no sound while the alarm is up (a wave without sound must ring the chime)"

minimise "$alarm" "the alarm window"
screenshot alarm-back
poll 5 has_state "$alarm" ABOVE || fail "the alarm window came back below the on-top band"
poll 5 sounding || fail "the alarm fell silent after it was minimised"
tray_click "$ZPID"
if poll 2 popup_menus_open "$ZPID"; then
    xdotool key Escape
    fail "the tray menu opened while the alarm window was up"
fi
activate "$alarm" || fail "the alarm window does not take the focus after it came back"
xdotool key Return
poll 5 gone "$alarm" || fail "Return did not close the alarm window"
poll 3 quiet || fail "the alarm still sounds after OK"

# a dialog
tray_choose "$ZPID" "$MENU_ABOUT" || fail "the tray menu does not work after the alarm"
about=$(wait_titled "$ZPID" '^about Zovuzor\.\.\.$' 10) || fail "the about box did not open"
minimise "$about" "the about box"
activate "$about" || fail "the about box does not take the focus after it came back"
xdotool key Return
poll 5 gone "$about" || fail "Return does not close the about box"

# a message box: the delete question of the second note's close button
note=
for id in $(client_windows "$ZPID"); do
    read -r x y w h <<<"$(geometry "$id")"
    [ "$x" -gt 300 ] && note=$id
done
[ -n "$note" ] || fail "the second note is not where it was stored"
read -r x y w h <<<"$(geometry "$note")"
activate "$note" || fail "the second note does not take the focus"
# the close button: 16 pixels wide, two from the caption bar's right end, inside the 4-pixel frame
xdotool mousemove $((x + w - 4 - 18 + 8)) $((y + 4 + 8))
sleep 0.1
xdotool click 1
question=$(wait_titled "$ZPID" '^Attention$' 10) || fail "the close button asked nothing"
minimise "$question" "the delete question"
activate "$question" || fail "the delete question does not take the focus after it came back"
xdotool key Escape
poll 5 gone "$question" || fail "Escape does not close the delete question"

save_all "$ZPID" || fail "save all did not write the store"
expect_eq "hasrung after the alarm" True "$(ini_get 'Paplet 1' hasrung)"
expect_eq "the second note after No" "second note" "$(ini_get 'Paplet 2' text)"
kill -TERM "$ZPID"
wait_exit "$ZPID" 10 || fail "SIGTERM did not end the program within 10 s"
expect_eq "exit status after SIGTERM" 0 "$EXIT_STATUS"

expect_quiet_log
