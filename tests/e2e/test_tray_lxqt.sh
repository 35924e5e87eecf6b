#!/bin/bash
# desktop: --lxqt
# The tray on LXQt's panel, which hosts StatusNotifierItems over D-Bus and draws the exported menu as a Qt
# menu: the menu's items in German with their check marks, "new", a left double click (two activations from
# this panel) opening the about box, and exit with the store written. See tray_commands.sh; the alarm part
# runs on the XFCE panel only (test_tray_sni.sh).
TRAY_ALARM=0
source "$(dirname "$0")/tray_commands.sh"
