#!/bin/bash
# Runs one command inside a private headless desktop of the kind Zovuzor's tray icon and note windows live
# on. By default: Xvfb, the openbox window manager and trayer as the system tray (XEmbed), no session bus.
#
#   usage: desktop.sh [--display N] [--size WxH] [--no-tray | --sni | --lxqt | --gnome] [--bus] [--wayland] -- command [args...]
#
#   --no-tray   no notification area at all (a bare window manager)
#   --sni       a private session bus and an XFCE panel (xfce4-panel with its default layout) in place of
#               trayer: its notification area hosts StatusNotifierItem icons over D-Bus, as the panels of
#               KDE Plasma, XFCE, LXQt, MATE and GNOME with the AppIndicator extension do
#   --lxqt      like --sni, with LXQt's panel (lxqt-panel, its default layout: a bottom panel) in place of
#               the XFCE panel, and XDG_CURRENT_DESKTOP=LXQt as an LXQt session has it
#   --gnome     GNOME Shell, headless, with the AppIndicator extension as its StatusNotifierItem host: the shell
#               is the Wayland compositor and starts XWayland; the command gets DISPLAY and XAUTHORITY of
#               that XWayland, WAYLAND_DISPLAY and a session bus (and a second bus standing in for the
#               system bus, which the shell needs). The shell's panel is not reached by xdotool.
#   --bus       a private session bus (--sni has one anyway); with --no-tray this is GNOME without the
#               AppIndicator extension. A test can start the XFCE panel later (start_panel in lib.sh).
#   --wayland   a headless Wayland compositor (weston) with XWayland in place of Xvfb and openbox; the
#               command gets WAYLAND_DISPLAY and DISPLAY (XWayland) as a Wayland session has them
#
# Every piece is waited for by polling its readiness (no fixed sleeps): Xvfb reports its display number
# through -displayfd, openbox owns WM_S0 and publishes _NET_SUPPORTING_WM_CHECK, trayer owns
# _NET_SYSTEM_TRAY_S0, the panel registers as StatusNotifierHost, weston logs its XWayland display. Without
# --bus/--sni the session bus points nowhere, so that Qt embeds its tray icon through XEmbed and no bus is
# started behind our back. QT_QPA_PLATFORM is not set: the program chooses its platform itself. Everything
# is stopped by PID afterwards, and the script exits with the command's status.
#
# The command gets DESKTOP_WORK (a private folder), DESKTOP_TRAY (xembed, sni or none), DESKTOP_TRAY_PID,
# and with a StatusNotifierItem panel DESKTOP_PANEL (xfce or lxqt) and DESKTOP_PANEL_STRIP ("Y HEIGHT": the
# rows of the screen the panel covers, where the icon is drawn).
set -u

usage="usage: $0 [--display N] [--size WxH] [--no-tray | --sni | --lxqt | --gnome] [--bus] [--wayland] -- command [args...]"
disp_start=91
tray=xembed
panel=
bus=0
wayland=0
size=1280x1024
while [ $# -gt 0 ]; do
    case "$1" in
        --display) disp_start=$2; shift 2 ;;
        --no-tray) tray=none; shift ;;
        --sni) tray=sni; panel=xfce; bus=1; shift ;;
        --lxqt) tray=sni; panel=lxqt; bus=1; shift ;;
        --gnome) tray=sni; panel=gnome; bus=1; shift ;;
        --bus) bus=1; shift ;;
        --wayland) wayland=1; shift ;;
        --size) size=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "$usage" >&2
    exit 2
fi

work=$(mktemp -d /tmp/zovuzor-desktop.XXXXXX)
xvfb_pid=
weston_pid=
wm_pid=
bus_pid=
system_bus_pid=
tray_pid=
cmd_pid=

log() { echo "desktop: $*" >&2; }
now_ms() { date +%s%3N; }

cleanup() {
    local rc=$?
    local pid
    # reverse start order, each by its own PID
    for pid in $cmd_pid $tray_pid $bus_pid $system_bus_pid $wm_pid $weston_pid $xvfb_pid; do
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in $(seq 60); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$pid" 2>/dev/null; then
            log "pid $pid ignored TERM, sending KILL"
            kill -KILL "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
    done
    if [ "$rc" != 0 ]; then
        for f in "$work"/*.log; do
            [ -s "$f" ] && { log "--- $(basename "$f")"; tail -20 "$f" >&2; }
        done
    fi
    rm -rf "$work"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Exit 0 if the X selection $1 has an owner (through libX11, which Xvfb's clients have anyway).
sel_owned() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(2)
owner = x.XGetSelectionOwner(d, x.XInternAtom(d, sys.argv[1].encode(), 0))
x.XCloseDisplay(d)
sys.exit(0 if owner else 1)
PY
}

# wait_for TIMEOUT_S WHAT PID COMMAND...: poll COMMAND until it succeeds; fail if PID dies or time runs out
wait_for() {
    local timeout=$1 what=$2 pid=$3
    shift 3
    local t0
    t0=$(now_ms)
    while ! "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            log "$what: process $pid died"
            return 1
        fi
        if [ $(($(now_ms) - t0)) -gt $((timeout * 1000)) ]; then
            log "$what: not ready after ${timeout}s"
            return 1
        fi
        sleep 0.05
    done
    log "$what ready after $(($(now_ms) - t0)) ms"
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { log "$tool is not installed (bash scripts/deps.sh test)"; exit 1; }
    done
}
need xprop python3
if [ "$panel" = gnome ]; then
    need gnome-shell Xwayland gsettings
    [ -d /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com ] ||
        { log "the AppIndicator extension is not installed (bash scripts/deps.sh test)"; exit 1; }
elif [ $wayland = 1 ]; then need weston Xwayland; else need Xvfb openbox; fi
case $tray in
    xembed) need trayer ;;
    sni) case $panel in lxqt) need lxqt-panel ;; xfce) need xfce4-panel ;; esac ;;
esac
[ $bus = 1 ] && need dbus-daemon dbus-send

# Private folders for everything the desktop's own programs write (the panel's settings, caches).
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
# no accessibility bus: the panel would have the session bus start one, a bus daemon of its own
export NO_AT_BRIDGE=1
panel_config=$work/panel-config
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

# start_bus VAR: a bus daemon in the background, its PID in VAR; prints its address
start_bus() {
    local fifo=$work/busaddress.$1 address
    mkfifo "$fifo"
    XDG_CONFIG_HOME=$panel_config dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$fifo" >>"$work/dbus.log" 2>&1 &
    printf -v "$1" %s $!
    if ! read -r -t 10 address <"$fifo" || [ -z "$address" ]; then
        log "a bus daemon did not start"
        return 1
    fi
    rm -f "$fifo"
    echo "$address"
}

if [ "$panel" = gnome ]; then
    # ---- GNOME Shell: both buses first (the shell needs them from its start), then the shell ----------
    mkdir -p "$panel_config"
    start_bus system_bus_pid >"$work/system-bus" || exit 1
    start_bus bus_pid >"$work/session-bus" || exit 1
    export DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
    DBUS_SYSTEM_BUS_ADDRESS=$(cat "$work/system-bus")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$work/session-bus")
    log "session bus pid $bus_pid, system bus pid $system_bus_pid"
    # the shell's settings (dconf, through the session bus) live in the private configuration folder
    export XDG_CONFIG_HOME=$panel_config XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
    gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']" || exit 1
    read -r w h <<<"${size/x/ }"
    export WAYLAND_DISPLAY=wl-zovuzor-$$
    gnome-shell --headless --virtual-monitor "${w}x$h" --wayland-display="$WAYLAND_DISPLAY" \
        >"$work/gnome-shell.log" 2>&1 &
    tray_pid=$!
    shell_display() { sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/gnome-shell.log"; }
    have_display() { [ -n "$(shell_display)" ]; }
    wait_for 60 "gnome-shell (pid $tray_pid)" "$tray_pid" have_display || exit 1
    export DISPLAY XAUTHORITY
    DISPLAY=$(shell_display)
    XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
    unset XDG_CONFIG_HOME
elif [ $wayland = 0 ]; then
    # ---- Xvfb on the first free display >= disp_start, at 96 DPI (15 twips per pixel) ---------
    d=$disp_start
    while :; do
        if [ -e /tmp/.X$d-lock ] || [ -e /tmp/.X11-unix/X$d ]; then
            d=$((d + 1))
            continue
        fi
        mkfifo "$work/displayfd"
        t0=$(now_ms)
        Xvfb :$d -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset -displayfd 3 3>"$work/displayfd" \
            >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        # Xvfb writes the display number once it accepts connections (EOF if it dies first)
        if read -r -t 10 got <"$work/displayfd" && [ "$got" = "$d" ]; then
            rm -f "$work/displayfd"
            break
        fi
        log "Xvfb on :$d failed ($(tail -1 "$work/xvfb.log")), trying the next display"
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
        rm -f "$work/displayfd"
        d=$((d + 1))
        if [ $d -gt $((disp_start + 50)) ]; then
            log "no free display"
            exit 1
        fi
    done
    export DISPLAY=:$d
    export DESKTOP_XVFB_PID=$xvfb_pid # for a test that takes the display away
    log "Xvfb pid $xvfb_pid ready on $DISPLAY after $(($(now_ms) - t0)) ms"

    # ---- openbox ------------------------------------------------------------------------------
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_ready() { sel_owned WM_S0 && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_for 10 "openbox (pid $wm_pid)" "$wm_pid" wm_ready || exit 1
else
    # ---- weston, headless, with XWayland (which is also its X11 window manager) ----------------
    # The pixman renderer and --debug let weston-screenshooter take pictures of what it shows.
    socket=wl-zovuzor-$$
    read -r w h <<<"${size/x/ }"
    weston --backend=headless-backend.so --use-pixman --debug --xwayland --socket="$socket" \
        --width="$w" --height="$h" --idle-time=0 >"$work/weston.log" 2>&1 &
    weston_pid=$!
    xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log"; }
    have_xwayland() { [ -n "$(xwayland_display)" ]; }
    wait_for 20 "weston (pid $weston_pid)" "$weston_pid" have_xwayland || exit 1
    export DISPLAY WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
    DISPLAY=$(xwayland_display)
    # XWayland starts on the first X11 connection; its window manager is ready when it owns WM_S0
    wait_for 30 "XWayland on $DISPLAY" "$weston_pid" sel_owned WM_S0 || exit 1
fi

# ---- the session bus ---------------------------------------------------------------------------
if [ "$panel" = gnome ]; then
    : # started with the shell
elif [ $bus = 1 ]; then
    # The panel's settings daemon (xfconfd) is started by the bus and reads them from the bus's
    # XDG_CONFIG_HOME: the default panel layout, copied as a first start of the panel would.
    mkdir -p "$panel_config/xfce4/xfconf/xfce-perchannel-xml"
    cp /etc/xdg/xfce4/panel/default.xml "$panel_config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"
    mkfifo "$work/busaddress"
    XDG_CONFIG_HOME=$panel_config dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$work/busaddress" >"$work/dbus.log" 2>&1 &
    bus_pid=$!
    if ! read -r -t 10 address <"$work/busaddress" || [ -z "$address" ]; then
        log "the session bus did not start"
        exit 1
    fi
    rm -f "$work/busaddress"
    export DBUS_SESSION_BUS_ADDRESS=$address
    log "session bus pid $bus_pid at $address"
else
    # nowhere: libdbus would otherwise start a bus of its own through the X display
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
fi
export DESKTOP_PANEL_CONFIG=$panel_config

# StatusNotifierHostRegistered: a notification area for StatusNotifierItems is on the bus
sni_host() {
    dbus-send --session --print-reply=literal --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}

# ---- the notification area -----------------------------------------------------------------------
case $tray in
    xembed)
        trayer --edge bottom --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
        tray_pid=$!
        wait_for 10 "trayer (pid $tray_pid)" "$tray_pid" sel_owned _NET_SYSTEM_TRAY_S0 || exit 1
        ;;
    sni)
        if [ "$panel" = lxqt ]; then
            # without /usr/share among the configuration folders the panel finds none of its plugins
            export XDG_CURRENT_DESKTOP=LXQt
            XDG_CONFIG_HOME=$panel_config XDG_CONFIG_DIRS=/etc:/etc/xdg:/usr/share lxqt-panel \
                >"$work/panel.log" 2>&1 &
            tray_pid=$!
            wait_for 60 "lxqt-panel (pid $tray_pid)" "$tray_pid" sni_host || exit 1
            # the panel's window: "LXQt Panel", along the bottom edge
            lxqt_strip() {
                xwininfo -name "LXQt Panel" 2>/dev/null | awk '
                    /Absolute upper-left Y:/ {y=$4} /Height:/ {h=$2} /Map State: IsViewable/ {v=1}
                    END {if (!v || h < 8) exit 1; print y, h}'
            }
            wait_for 10 "the LXQt panel's window" "$tray_pid" lxqt_strip || exit 1
            export DESKTOP_PANEL_STRIP
            DESKTOP_PANEL_STRIP=$(lxqt_strip)
        elif [ "$panel" = xfce ]; then
            XDG_CONFIG_HOME=$panel_config xfce4-panel >"$work/panel.log" 2>&1 &
            tray_pid=$!
            wait_for 60 "xfce4-panel (pid $tray_pid)" "$tray_pid" sni_host || exit 1
            export DESKTOP_PANEL_STRIP="0 26" # the default layout's top panel
        else
            # the extension keeps the watcher; XWayland starts with the first X11 client
            wait_for 60 "the AppIndicator extension in gnome-shell (pid $tray_pid)" "$tray_pid" sni_host || exit 1
            wait_for 30 "XWayland on $DISPLAY" "$tray_pid" xprop -root _NET_SUPPORTING_WM_CHECK || exit 1
        fi
        export DESKTOP_PANEL=$panel
        ;;
esac
export DESKTOP_TRAY=$tray DESKTOP_TRAY_PID=$tray_pid

# ---- the command -----------------------------------------------------------------------------
export DESKTOP_WORK=$work
t0=$(now_ms)
# in the background, so that a TERM or INT to this script is handled at once (cleanup stops it too)
"$@" <&0 &
cmd_pid=$!
wait $cmd_pid
rc=$?
cmd_pid=
log "command exited with $rc after $(($(now_ms) - t0)) ms"
exit $rc
