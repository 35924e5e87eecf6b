# The tray's commands as a user reaches them through the menu and the icon the tray shows, the same on
# either kind of tray: the menu lists the items in the current language (German here) with the note
# list's check marks, "new" makes a note, a left double click opens the about box, "exit" saves and ends
# the program. Over StatusNotifierItem the menu the item exports is also read back from the bus as the
# panel gets it, and every item in it is inert while an alarm shows. Sourced by test_tray_*.sh, which
# choose the desktop.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

sni=0
[ "${DESKTOP_TRAY:-xembed}" = sni ] && sni=1
# the alarm part takes up to 20 s (the note's first alarm tick): a test may leave it out
alarm=${TRAY_ALARM:-$sni}
notes=2
alarm_note=
if [ "$alarm" = 1 ]; then
    # a hidden note whose alarm is due: it comes up at the note's first alarm tick (within 20 s)
    avoid_midnight
    alarm_texts 60
    notes=3
    alarm_note="
[Paplet%203]
text=dentist
left=7500
top=4500
height=1800
oldheight=1800
width=2400
visible=False
date=$ALARM_DATE
time=$ALARM_TIME
ringearly=0
hasrung=False"
fi
seed_ini <<STORE
[Settings]
Total=$notes
language=1

[Paplet%201]
text=first note
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True

[Paplet%202]
text=hidden note
left=3000
top=4500
height=1800
oldheight=1800
width=2400
visible=False
$alarm_note
STORE

menu_is() { [ "$(sni_menu "$ZPID")" = "$1" ]; }
menu_has() { sni_menu "$ZPID" | grep -qxF "$1"; }
# every item greyed (a menu that could not be read is not)
menu_all_inert() {
    local menu
    menu=$(sni_menu "$ZPID") && [ -n "$menu" ] && ! grep -v -e '^---' -e '(disabled)' <<<"$menu" | grep -q .
}

start_zovuzor
wait_icon "$ZPID" 30 || fail "the icon did not come up in the $DESKTOP_TRAY tray"
poll 20 count_is 1 || fail "expected the one visible note, got $(client_windows "$ZPID" | wc -l) windows"
screenshot tray

if [ $sni = 1 ]; then
    # the icon lives in the panel only: Qt made no X11 tray window besides it
    [ -z "$(tray_icon "$ZPID")" ] || fail "an X11 tray icon exists besides the StatusNotifierItem"
fi
if [ "$alarm" = 1 ]; then
    alarm_win=$(wait_titled "$ZPID" '^Alarm ' 40) || fail "the due alarm did not come up"
    poll 5 menu_all_inert || fail "items of the exported menu are enabled while the alarm shows:
$(sni_menu "$ZPID")"
    # the panel still draws the menu, with every item greyed
    open_tray_menu "$ZPID" >/dev/null || fail "the panel does not show the menu during the alarm"
    screenshot menu-during-alarm
    menu_keys "$ZPID" Escape || fail "Escape does not close the panel's menu"
    activate "$alarm_win" || fail "the alarm window does not take the focus"
    xdotool key Return
    poll 5 gone "$alarm_win" || fail "Return does not close the alarm window"
fi
if [ $sni = 1 ]; then
    expected="über Zovuzor...
Einstellungen...
---
alle verstecken
alles speichern
neu
---
keine Zovuzor (disabled) (hidden)
first note [x]
hidden note [ ]
${alarm_note:+dentist [x]
}---
_Beenden"
    poll 5 menu_is "$expected" || fail "the exported menu:
$(sni_menu "$ZPID")
expected:
$expected"
    # this panel sends one activation for each left click: one alone is no double click
    dbus_call "$(sni_item "$ZPID")" /StatusNotifierItem org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null ||
        fail "could not call Activate"
    sleep 1 # well past the double-click interval
    [ -z "$(find_titled "$ZPID" '^über Zovuzor\.\.\.$')" ] || fail "one Activate opened the about box"
fi

# "new" from the menu the tray shows
before=$(client_windows "$ZPID" | wc -l)
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open"
screenshot menu
[ $sni = 1 ] || [ "$(popup_menus "$ZPID" | wc -l)" = 1 ] || fail "more than one tray menu opened"
keys=()
for _ in $(seq "$MENU_NEW"); do keys+=(Down); done
menu_keys "$ZPID" "${keys[@]}" Return || fail "could not choose new"
poll 10 count_is $((before + 1)) || fail "new made no note window"
if [ $sni = 1 ]; then
    poll 5 menu_has "unbenannt [x]" || fail "the new note's entry is not in the exported menu:
$(sni_menu "$ZPID")"
fi

# a left double click opens the about box, and nothing else
tray_double_click "$ZPID" || fail "could not double-click the icon"
about=$(wait_titled "$ZPID" '^über Zovuzor\.\.\.$' 10) || fail "a double click on the icon did not open the about box"
screenshot about
no_popup "$ZPID" || fail "the double click opened a menu too"
activate "$about" || fail "the about box does not take the focus"
xdotool key Return
poll 5 gone "$about" || fail "Return does not close the about box"
if [ $sni = 1 ]; then
    # the exported items are choosable again at once, before any panel asks for the menu
    poll 5 menu_has "_Beenden" || fail "the exported menu stays inert after the about box:
$(sni_menu "$ZPID")"
fi

# "exit" from the menu (the last item) saves everything and ends the program
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open after the about box"
menu_keys "$ZPID" Up Return || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "Total after exit" $((notes + 1)) "$(ini_get Settings Total)"
expect_eq "the language after exit" 1 "$(ini_get Settings language)"
expect_eq "note 1's text" "first note" "$(ini_get 'Paplet 1' text)"
expect_eq "the hidden note stays hidden" False "$(ini_get 'Paplet 2' visible)"
expect_eq "the new note is saved shown" True "$(ini_get "Paplet $((notes + 1))" visible)"
[ -z "$alarm_note" ] || expect_eq "the alarm note has rung" True "$(ini_get 'Paplet 3' hasrung)"

expect_quiet_log
