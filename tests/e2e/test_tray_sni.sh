#!/bin/bash
# desktop: --sni
# The tray on an XFCE panel, whose notification area hosts StatusNotifierItems over D-Bus as the panels
# of KDE Plasma, LXQt, MATE and GNOME with the AppIndicator extension do: see tray_commands.sh.
source "$(dirname "$0")/tray_commands.sh"
