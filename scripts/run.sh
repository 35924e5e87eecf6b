#!/bin/bash
# Builds Zovuzor (installing what is missing first) and starts it. It lives in the system tray:
# right-click its icon for the menu. "Exit" in that menu, or Ctrl+C here, saves every note and ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake --preset default >/dev/null
cmake --build --preset default --target zovuzor

# The program finds its desktop itself (X11, or XWayland in a Wayland session) and says so when there is none.
exec ./build/src/zovuzor
