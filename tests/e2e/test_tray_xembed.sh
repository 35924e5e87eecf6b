#!/bin/bash
# The tray on an X11 (XEmbed) system tray, trayer: see tray_commands.sh.
source "$(dirname "$0")/tray_commands.sh"
