#!/bin/bash
# Runs one command on a private headless X server (Xvfb) whose screen is split into RandR 1.5 monitors,
# which Qt takes as its screens (QGuiApplication::screens()), and which openbox sees as its heads. While
# the command runs, monitors can be unplugged and plugged and the screen resized, as when a laptop leaves
# its dock or a display changes its resolution.
#
#   usage: screens.sh [--monitors WxH,WxH,...] [--max WxH] -- command [args...]
#          screens.sh unplug NAME | plug NAME WxH+X+Y | resize WxH      (on $DISPLAY, while it runs)
#
#   --monitors  monitors side by side, left to right, named M1, M2, ... (default one, 1280x1024); a single
#               monitor without --max is the server's own, which follows the screen when it is resized
#   --max       the screen's size at start, the largest it can ever be (default: the monitors' bounding
#               box); the screen is shrunk to the monitors before the command runs
#
# No window manager: a test starts one itself when it wants one (screenlib.sh). The command gets DISPLAY,
# SCREENS_DISPLAY (the same; set only inside) and a session bus address that points nowhere. Everything
# started here is stopped by PID, and the script exits with the command's status.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
log() { echo "screens: $*" >&2; }

# ---- changes while the command runs ------------------------------------------------------------------

# resize WxH: the server's output "screen" gets a mode of that size (made once), the screen that size
resize() {
    local w=${1%x*} h=${1#*x} name="scr$1"
    if ! xrandr | grep -q "^   $name "; then
        xrandr --newmode "$name" 0 "$w" "$w" "$w" "$w" "$h" "$h" "$h" "$h" || return 1
        xrandr --addmode screen "$name" || return 1
    fi
    xrandr --output screen --mode "$name" --fb "$1"
}
# the monitors' bounding box, as WxH
bounds() {
    xrandr --listmonitors | tail -n +2 | awk '{
        split($3, a, /[\/x+]/); r = a[5] + a[1]; b = a[6] + a[3]
        if (r > W) W = r; if (b > H) H = b } END {print W "x" H}'
}
# set_monitor NAME WxH+X+Y OUTPUT: a monitor (its size in millimetres at 96 dpi: monitors need one)
set_monitor() {
    local w=${2%%x*} rest=${2#*x}
    local h=${rest%%+*} at=${rest#*+}
    xrandr --setmonitor "$1" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$at" "$3" >/dev/null
}
case ${1:-} in
    unplug)
        xrandr --delmonitor "$2" >/dev/null && resize "$(bounds)"
        exit ;;
    plug)
        geo=$3 w=${3%%x*} rest=${3#*x}
        h=${rest%%+*} at=${rest#*+}
        x=${at%+*} y=${at#*+}
        cur=$(bounds)
        cw=${cur%x*} ch=${cur#*x}
        nw=$((x + w > cw ? x + w : cw)) nh=$((y + h > ch ? y + h : ch))
        if [ "${nw}x$nh" != "$cur" ]; then resize "${nw}x$nh" || exit; fi
        set_monitor "$2" "$geo" none
        exit ;;
    resize)
        resize "$2"
        exit ;;
esac

# ---- the server ----------------------------------------------------------------------------------------

usage="usage: $0 [--monitors WxH,...] [--max WxH] -- command [args...]"
monitors=1280x1024 max=
while [ $# -gt 0 ]; do
    case "$1" in
        --monitors) monitors=$2; shift 2 ;;
        --max) max=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
for tool in Xvfb xrandr xrdb python3; do
    command -v "$tool" >/dev/null || { log "$tool is not installed (bash scripts/deps.sh test)"; exit 1; }
done
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

work=$(mktemp -d /tmp/zovuzor-screens.XXXXXX)
xvfb_pid= cmd_pid=
cleanup() {
    local rc=$? pid
    for pid in $cmd_pid $xvfb_pid; do
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in $(seq 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    [ "$rc" != 0 ] && [ -s "$work/xvfb.log" ] && { log "--- xvfb.log"; tail -15 "$work/xvfb.log" >&2; }
    rm -rf "$work"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

IFS=, read -r -a mons <<<"$monitors"
bw=0 bh=0
for m in "${mons[@]}"; do
    w=${m%x*} h=${m#*x}
    bw=$((bw + w))
    [ "$h" -gt "$bh" ] && bh=$h
done
named=0 # monitors of our own: several, or room to grow
[ ${#mons[@]} -gt 1 ] && named=1
[ -n "$max" ] && [ "$max" != "${bw}x${bh}" ] && named=1
[ -n "$max" ] || max=${bw}x${bh}

# Xvfb on the first free display from 150 on (it tells through -displayfd once it takes connections)
d=150
while :; do
    if [ -e /tmp/.X$d-lock ] || [ -e /tmp/.X11-unix/X$d ]; then
        d=$((d + 1))
        continue
    fi
    mkfifo "$work/displayfd"
    Xvfb ":$d" -screen 0 "${max}x24" -dpi 96 -nolisten tcp -noreset -displayfd 3 3>"$work/displayfd" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if read -r -t 10 got <"$work/displayfd" && [ "$got" = "$d" ]; then
        rm -f "$work/displayfd"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    rm -f "$work/displayfd"
    d=$((d + 1))
    [ $d -gt 200 ] && { log "no free display"; exit 1; }
done
export DISPLAY=:$d SCREENS_DISPLAY=:$d
[ "$max" != "${bw}x${bh}" ] && resize "${bw}x${bh}"
if [ $named = 1 ]; then
    x=0 i=1
    for m in "${mons[@]}"; do
        # the first monitor takes the server's output "screen" (in place of that output's own monitor)
        out=none
        [ $i = 1 ] && out=screen
        set_monitor "M$i" "$m+$x+0" "$out"
        x=$((x + ${m%x*})) i=$((i + 1))
    done
fi
log "Xvfb pid $xvfb_pid on $DISPLAY, monitors: $(xrandr --listmonitors | tail -n +2 | awk '{print $2, $3}' | tr '\n' ';')"

export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
"$@" <&0 &
cmd_pid=$!
wait "$cmd_pid"
rc=$?
cmd_pid=
exit $rc
