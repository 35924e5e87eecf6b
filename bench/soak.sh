#!/bin/bash
# The soak run on a private headless desktop (Xvfb, openbox, trayer): notes made and deleted, every dialog
# opened and closed, alarms rung and acknowledged, notes rolled up and down, the language switched and the
# recovery journal written, with the memory and X windows of the process before and after each round.
#   usage: bench/soak.sh [build dir] [soak options...]     (default: build; see bench/soak.cpp)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
[ -x "$build/bench/soak" ] || cmake --build "$build" --target soak
exec bash tests/e2e/desktop.sh -- "$build/bench/soak" "$@"
