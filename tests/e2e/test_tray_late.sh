#!/bin/bash
# desktop: --no-tray --bus
# A notification area that comes up after Zovuzor (a panel added later, on a desktop with a session bus
# like GNOME's): the icon is embedded then and its menu works. Qt chose the X11 tray protocol at start-up,
# when no StatusNotifierItem host was there, and keeps it: the XFCE panel hosts such icons too. The
# message about the missing notification area goes away once there is one.
source "$(dirname "$0")/lib.sh"

seed_ini <<'STORE'
[Settings]
Total=1
language=0

[Paplet%201]
text=shopping
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True
STORE

start_zovuzor
poll 20 count_is 1 || fail "the stored note did not come up"
box=$(wait_message "$ZPID" 90) || fail "no message about the missing notification area"
screenshot no-tray-message

start_panel
DESKTOP_TRAY=xembed
wait_icon "$ZPID" 60 || fail "the icon was not embedded in the panel that came up later"
poll 15 gone "$box" || fail "the message about the missing notification area stayed"
screenshot panel-later

open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open from the panel"
screenshot menu
keys=()
for _ in $(seq "$MENU_NEW"); do keys+=(Down); done
menu_keys "$ZPID" "${keys[@]}" Return || fail "could not choose new"
poll 10 count_is 2 || fail "new made no note window"

open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open again"
menu_keys "$ZPID" Up Return || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "Total after exit" 2 "$(ini_get Settings Total)"
expect_quiet_log
