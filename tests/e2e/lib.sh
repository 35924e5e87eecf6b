# Shared helpers for the end-to-end tests. Sourced by every tests/e2e/test_*.sh, which runs inside
# tests/e2e/desktop.sh (DISPLAY set, a window manager and a system tray running) and gets the path of the
# built zovuzor as its first argument. DESKTOP_TRAY says which tray there is: xembed (trayer, the
# default), sni (an XFCE panel hosting StatusNotifierItems over D-Bus) or none.
#
# Each test gets its own temporary HOME and XDG_CONFIG_HOME, so the store it reads and writes is
#   $INI = $XDG_CONFIG_HOME/paplt32/paplt32.ini
# Screenshots go to $SHOTS; the whole folder is kept (and its path printed) when a test fails.
# shellcheck shell=bash

set -u

E2E_NAME=$(basename "$0" .sh)
ZOVUZOR=${1:-}
if [ -z "$ZOVUZOR" ] || [ ! -x "$ZOVUZOR" ]; then
    echo "usage: $0 path/to/zovuzor (got '${ZOVUZOR}')" >&2
    exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "$E2E_NAME: no DISPLAY; run me through tests/e2e/desktop.sh" >&2
    exit 2
fi

E2E_TMP=$(mktemp -d "/tmp/zovuzor-$E2E_NAME.XXXXXX")
export HOME=$E2E_TMP/home
export XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
INI=$XDG_CONFIG_HOME/paplt32/paplt32.ini
SHOTS=$E2E_TMP/shots
mkdir -p "$SHOTS"
# dates and times in the store are in the user's regional format; pin it
export LANG=en_US.UTF-8
unset LC_ALL LC_TIME LC_NUMERIC LANGUAGE

E2E_PIDS=()   # every process a test started, stopped by PID at the end
ZPID=         # the zovuzor under test
E2E_FAILED=0
E2E_T0=$(date +%s%3N)

now_ms() { date +%s%3N; }
log() { echo "[$E2E_NAME +$(($(now_ms) - E2E_T0))ms] $*" >&2; }

e2e_cleanup() {
    local rc=$?
    local pid
    if [ ${#E2E_ERRORS[@]} -gt 0 ]; then
        printf '%s: FAIL: %s\n' "$E2E_NAME" "${E2E_ERRORS[@]}" >&2
        [ "$rc" = 0 ] && rc=1
    fi
    for pid in "${E2E_PIDS[@]}"; do
        kill -0 "$pid" 2>/dev/null || continue
        kill -TERM "$pid" 2>/dev/null
        for _ in $(seq 40); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [ "$rc" != 0 ] || [ "$E2E_FAILED" != 0 ]; then
        local f
        for f in "$E2E_TMP"/*.log; do
            [ -s "$f" ] && { echo "--- $(basename "$f") (last lines)" >&2; tail -15 "$f" >&2; }
        done
        echo "$E2E_NAME: FAILED; screenshots, logs and the store are kept in $E2E_TMP" >&2
    elif [ -n "${E2E_KEEP:-}" ]; then
        echo "$E2E_NAME: passed; kept $E2E_TMP" >&2
    else
        rm -rf "$E2E_TMP"
        echo "$E2E_NAME: passed" >&2
    fi
    exit "$rc"
}
trap e2e_cleanup EXIT

# fail MESSAGE: screenshot, message, exit 1
fail() {
    E2E_FAILED=1
    screenshot "failure" 2>/dev/null
    echo "$E2E_NAME: FAIL: $*" >&2
    if [ -f "$INI" ]; then
        echo "--- store $INI" >&2
        head -60 "$INI" >&2
    fi
    exit 1
}

# error MESSAGE: a failure that does not stop the test (what follows is still worth checking); the
# test fails at its end
E2E_ERRORS=()
error() {
    E2E_ERRORS+=("$*")
    E2E_FAILED=1
    echo "$E2E_NAME: error: $*" >&2
    screenshot "error-${#E2E_ERRORS[@]}" 2>/dev/null
}

# poll TIMEOUT_S COMMAND...: run COMMAND every 0.1 s until it succeeds; 1 when the time is up
poll() {
    local timeout=$1
    shift
    local end=$(($(now_ms) + timeout * 1000))
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        [ "$(now_ms)" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# poll_out TIMEOUT_S COMMAND...: like poll, and prints the first non-empty output of COMMAND
poll_out() {
    local timeout=$1
    shift
    local end=$(($(now_ms) + timeout * 1000)) out
    while :; do
        out=$("$@" 2>/dev/null) && [ -n "$out" ] && { printf '%s\n' "$out"; return 0; }
        [ "$(now_ms)" -ge "$end" ] && return 1
        sleep 0.1
    done
}

screenshot() {
    local name=$1
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        # what the compositor shows (XWayland's root window holds no picture of it); the screenshooter
        # writes into the current folder
        local dir shot
        dir=$(mktemp -d "$E2E_TMP/shot.XXXXXX")
        (cd "$dir" && timeout 10 weston-screenshooter >/dev/null 2>&1)
        for shot in "$dir"/*.png; do
            [ -f "$shot" ] && mv "$shot" "$SHOTS/$name.png" && log "screenshot $SHOTS/$name.png"
        done
        rm -rf "$dir"
        return 0
    fi
    import -window root "$SHOTS/$name.png" 2>/dev/null && log "screenshot $SHOTS/$name.png"
}

# ---- the program ------------------------------------------------------------------------------

# start_zovuzor [LOGNAME]: start the program in the background; its PID in ZPID
start_zovuzor() {
    local logname=${1:-zovuzor}
    "$ZOVUZOR" >>"$E2E_TMP/$logname.log" 2>&1 </dev/null &
    ZPID=$!
    E2E_PIDS+=("$ZPID")
    log "started zovuzor pid $ZPID"
}

alive() { kill -0 "$1" 2>/dev/null; }
dead() { ! kill -0 "$1" 2>/dev/null; }

# wait_exit PID TIMEOUT_S: wait for a child of this shell to end and put its exit status into
# EXIT_STATUS (not in a $(...) subshell: only this shell can collect its children); 1 on timeout
EXIT_STATUS=
wait_exit() {
    local pid=$1 timeout=$2
    EXIT_STATUS=
    poll "$timeout" dead "$pid" || return 1
    wait "$pid" 2>/dev/null
    EXIT_STATUS=$?
}

# ---- windows ------------------------------------------------------------------------------------

E2E_ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
root_id() { echo "$E2E_ROOT"; }
win_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | awk -F' = ' '/=/ {print $2}'; }
win_title() { xdotool getwindowname "$1" 2>/dev/null; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
gone() { ! viewable "$1"; }

# Managed top-level windows of PID in stacking order, bottom first.
client_windows() {
    local pid=$1 id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr -d ','); do
        [ "$(win_pid "$id")" = "$pid" ] && printf '%d\n' "$id"
    done
    return 0
}

# geometry ID: "X Y W H" of the window's client area in root coordinates
geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# has_state ID ATOM: the window's _NET_WM_STATE lists _NET_WM_STATE_<ATOM>
has_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "_NET_WM_STATE_$2\b"; }

# find_titled PID REGEX: the managed window of PID whose title matches REGEX
find_titled() {
    local pid=$1 re=$2 id
    for id in $(client_windows "$pid"); do
        win_title "$id" | grep -Eq -- "$re" && { echo "$id"; return 0; }
    done
    return 1
}

# parent_is_root ID: the window is a top-level one (not reparented into the tray)
parent_is_root() {
    local parent
    parent=$(xwininfo -id "$1" -children 2>/dev/null | awk '/Parent window id:/ {print $4}')
    [ -n "$parent" ] && [ "$((parent))" = "$(($(root_id)))" ]
}

override_redirect() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }

# The tray icon of PID: its mapped override-redirect window that trayer has reparented into itself.
# (Note windows are reparented too, into the window manager's frames, but are not override-redirect;
# popup menus are, but stay children of the root.)
tray_icon() {
    local pid=$1 id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        override_redirect "$id" || continue
        parent_is_root "$id" || { echo "$id"; return 0; }
    done
    return 1
}

# Mapped override-redirect top-level windows of PID: its open popup menus.
popup_menus() {
    local pid=$1 id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        override_redirect "$id" || continue
        parent_is_root "$id" && echo "$id"
    done
    return 0
}
no_popup() { [ -z "$(popup_menus "$1")" ]; }
popup_menus_open() { [ -n "$(popup_menus "$1")" ]; }

# open_tray_menu PID: right-click the tray icon and wait for the menu; prints the menu's window id.
# A click that lands while a window is being mapped can get lost under openbox; a user would click
# again, and so do we (only while no menu is open).
declare -A E2E_ICON=() # tray icon window by PID, once found
open_tray_menu() {
    [ "${DESKTOP_TRAY:-xembed}" = sni ] && { sni_open_menu "$@"; return; }
    local pid=$1 icon menu try
    icon=${E2E_ICON[$pid]:-}
    if [ -z "$icon" ] || ! viewable "$icon"; then
        icon=$(poll_out 10 tray_icon "$pid") || { log "no tray icon for pid $pid"; return 1; }
        E2E_ICON[$pid]=$icon
    fi
    for try in 1 2 3; do
        # the pointer enters the icon afresh each time, as a user's would
        xdotool mousemove 0 0
        sleep 0.05
        xdotool mousemove --window "$icon" 6 6
        sleep 0.1
        xdotool click 3
        if menu=$(poll_out 2 popup_menus "$pid"); then
            echo "$menu" | head -1
            return 0
        fi
        log "the tray menu did not open (try $try)"
    done
    return 1
}

# menu_keys PID KEY...: type keys into the open popup menu and wait until no menu of PID is open (nor
# one the panel draws for it)
menu_keys() {
    local pid=$1
    shift
    xdotool key --delay 40 "$@"
    poll 5 no_popup "$pid" || return 1
    [ "${DESKTOP_TRAY:-xembed}" != sni ] || poll 5 no_panel_menu
}

# Positions of the tray menu's items counted with Down from the top (separators are skipped; every
# item is enabled while at least one live note exists). Exit is reached with a single Up.
MENU_ABOUT=1
MENU_SETTINGS=2
MENU_HIDEALL=3
MENU_SAVE=4
MENU_NEW=5

# tray_choose PID N: open the tray menu and choose its N-th item
tray_choose() {
    local pid=$1 n=$2 keys=()
    open_tray_menu "$pid" >/dev/null || return 1
    for _ in $(seq "$n"); do keys+=(Down); done
    menu_keys "$pid" "${keys[@]}" Return
}

# file_stamp FILE: changes whenever FILE is written (a save replaces or rewrites it)
file_stamp() { stat -c '%i %y %s' "$1" 2>/dev/null; }

# save_all PID: "save all" from the tray menu, then wait until the store has been written
save_all() {
    local pid=$1 before
    before=$(file_stamp "$INI")
    tray_choose "$pid" "$MENU_SAVE" || return 1
    poll 10 stamp_changed "$INI" "$before" || { log "the store was not written by save all"; return 1; }
}
stamp_changed() { [ "$(file_stamp "$1")" != "$2" ]; }

# ---- the store ------------------------------------------------------------------------------------

# ini_raw SECTION KEY: the value as written in the file (QSettings writes "Paplet 1" as [Paplet%201])
ini_raw() {
    local section=${1// /%20} key=$2
    [ -f "$INI" ] || return 1
    awk -v s="[$section]" -v k="$key" '
        /^\[/ {insec = ($0 == s); next}
        insec && index($0, k "=") == 1 {print substr($0, length(k) + 2); found=1; exit}
        END {exit !found}' "$INI"
}

# ini_get SECTION KEY: the value as QSettings reads it (quotes removed, \n \t \" \\ and \xHHHH unescaped)
ini_get() {
    local raw
    raw=$(ini_raw "$1" "$2") || return 1
    python3 -c '
import sys
s = sys.argv[1]
units, q, i = [], False, 0
def put(text):
    units.extend(memoryview(text.encode("utf-16-le", "surrogatepass")).cast("H"))
while i < len(s):
    c = s[i]
    if c == "\"":
        q = not q
    elif c == "\\" and i + 1 < len(s) and s[i + 1] == "x":
        # as many hex digits as follow: one UTF-16 unit
        i += 2
        v = 0
        while i < len(s) and s[i] in "0123456789abcdefABCDEF":
            v = (v * 16 + int(s[i], 16)) & 0xFFFF
            i += 1
        units.append(v)
        continue
    elif c == "\\" and i + 1 < len(s):
        i += 1
        put({"n": "\n", "t": "\t", "r": "\r", "0": "\0"}.get(s[i], s[i]))
    else:
        put(c)
    i += 1
data = b"".join(u.to_bytes(2, "little") for u in units)
sys.stdout.write(data.decode("utf-16-le", "surrogatepass"))' "$raw"
}

# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

# seed_ini: the store's content from standard input
seed_ini() {
    mkdir -p "$(dirname "$INI")"
    chmod 700 "$(dirname "$INI")"
    cat >"$INI"
    chmod 600 "$INI"
}

# ---- more windows ---------------------------------------------------------------------------------

# titled ID REGEX: the window's title matches REGEX
titled() { win_title "$1" | grep -Eq -- "$2"; }

# wait_titled PID REGEX TIMEOUT_S: prints the id of PID's managed window whose title matches REGEX
wait_titled() { poll_out "$3" find_titled "$1" "$2"; }

# wait_message PID TIMEOUT_S: prints the id of PID's message box (a dialog titled "Zovuzor"; the notes
# carry that title too)
wait_message() { poll_out "$2" find_message "$1"; }
find_message() {
    local id
    for id in $(client_windows "$1"); do
        titled "$id" '^Zovuzor$' && xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null |
            grep -q _NET_WM_WINDOW_TYPE_DIALOG && { echo "$id"; return 0; }
    done
    return 1
}

# activate ID: give the window the input focus (as a user's click would), unless it has it already
activate() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1
    poll 3 is_active "$1"
}
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# click_into_text WIN [SECONDS]: clicks into the note's text, below its caption bar; true once the note
# is the active window (within 3 s unless told).
click_into_text() {
    local x y w h
    read -r x y w h <<<"$(geometry "$1")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2 + 9))
    sleep 0.1
    xdotool click 1
    poll "${2:-3}" is_active "$1"
}

# count_is N: the program ($ZPID) has N note windows.
count_is() { [ "$(client_windows "$ZPID" | wc -l)" = "$1" ]; }

# journal_holds TEXT: the recovery journal beside $INI holds TEXT (its texts are UTF-16, big-endian).
journal_holds() { journal_holds_at "$INI.journal" "$1"; }
# journal_holds_at JOURNAL TEXT: the recovery journal JOURNAL holds TEXT
journal_holds_at() {
    python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-be") not in open(sys.argv[1], "rb").read())' \
        "$1" "$2" 2>/dev/null
}

# workarea: "X Y W H" of the desktop's work area (the screen less the tray's strut)
workarea() { xprop -root _NET_WORKAREA | sed -n 's/.* = //p' | tr -d ',' | awk '{print $1, $2, $3, $4}'; }
screen_size() { xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }

# near A B [TOL]: |A - B| <= TOL (default 1)
near() { local d=$(($1 - $2)); [ "${d#-}" -le "${3:-1}" ]; }

# ---- the program's output -------------------------------------------------------------------------

# expect_quiet_log [LOGNAME]: the program printed no Qt warning of the kind that points at a fault
expect_quiet_log() {
    local f="$E2E_TMP/${1:-zovuzor}.log" bad
    [ -f "$f" ] || return 0
    bad=$(grep -E 'QObject::|QWidget::|QLayout|QPainter::|QPixmap::|QSettings|Cannot |[Aa]ssert|Segmentation|AddressSanitizer|runtime error:' "$f" |
        grep -v 'propagateSizeHints' | head -10)
    [ -z "$bad" ] || fail "the program printed warnings:
$bad"
}

# ---- alarms and sound -------------------------------------------------------------------------------

# avoid_midnight: an alarm "due a minute ago" must lie on today's date and ring before the date
# changes; near midnight, wait until that holds
avoid_midnight() {
    local sod
    sod=$((10#$(date +%H) * 3600 + 10#$(date +%M) * 60 + 10#$(date +%S)))
    if [ "$sod" -lt 120 ]; then
        log "waiting $((120 - sod)) s for the day to be 2 minutes old"
        sleep $((120 - sod))
    elif [ "$sod" -gt $((86400 - 90)) ]; then
        log "waiting $((86400 - sod + 120)) s until after midnight"
        sleep $((86400 - sod + 120))
    fi
}

# alarm_texts SECONDS_AGO: sets ALARM_DATE and ALARM_TIME to the moment SECONDS_AGO before now as
# the program writes them under LANG=en_US.UTF-8 (short date with a four-digit year; long time
# without its zone)
alarm_texts() {
    local at=$(($(date +%s) - $1))
    ALARM_DATE=$(date -d "@$at" +%-m/%-d/%Y)
    ALARM_TIME=$(LC_ALL=C date -d "@$at" '+%-I:%M:%S %p')
}

# tray_click PID: one right-click on the tray icon, without waiting for anything
tray_click() {
    local icon
    icon=$(tray_icon "$1") || return 1
    xdotool mousemove 0 0
    sleep 0.05
    xdotool mousemove --window "$icon" 6 6
    sleep 0.1
    xdotool click 3
}

# start_sound_server: a private PulseAudio server with one null sink "t"; what is played on it can be
# recorded from "t.monitor"
start_sound_server() {
    export PULSE_RUNTIME_PATH=$E2E_TMP/pulse-run PULSE_STATE_PATH=$E2E_TMP/pulse-state
    unset PULSE_SERVER
    mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
    # without DISPLAY, so that it does not try to autolaunch a session bus through X11
    env -u DISPLAY pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
        -L 'module-null-sink sink_name=t' -L 'module-native-protocol-unix auth-anonymous=1' \
        >"$E2E_TMP/pulseaudio.log" 2>&1 &
    E2E_PIDS+=($!)
    poll 15 pactl info || fail "the PulseAudio server did not come up"
    pactl set-default-sink t
}

# no_sound_server: make sure the program finds no sound server at all
no_sound_server() {
    export PULSE_SERVER=unix:$E2E_TMP/no-sound-server
}

# record SECONDS FILE: record SECONDS of the null sink's monitor (16-bit mono 16 kHz raw)
record() {
    local bytes=$(($1 * 32000))
    timeout $(($1 + 10)) parec -d t.monitor --format=s16le --rate=16000 --channels=1 --latency-msec=20 \
        2>>"$E2E_TMP/parec.log" | head -c "$bytes" >"$2"
    [ "$(stat -c %s "$2")" = "$bytes" ] || fail "could not record $1 s from the sound server"
}

# peak FILE: the largest absolute sample of a raw recording
peak() {
    python3 -c '
import array, sys
data = open(sys.argv[1], "rb").read()
a = array.array("h")
a.frombytes(data[: len(data) // 2 * 2])
print(max((abs(x) for x in a), default=0))' "$1"
}

# ---- the build ------------------------------------------------------------------------------------

# build_dir: the CMake build folder the program under test was built in (holds CMakeCache.txt)
build_dir() {
    local d
    d=$(cd "$(dirname "$ZOVUZOR")" && pwd)
    while [ "$d" != / ] && [ ! -f "$d/CMakeCache.txt" ]; do d=$(dirname "$d"); done
    [ -f "$d/CMakeCache.txt" ] && echo "$d"
}
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# has_colour PNG RRGGBB: the picture has pixels of that colour
has_colour() {
    convert "$1" -alpha off -format %c histogram:info:- 2>/dev/null | grep -qi "#$2\b"
}

# shows_program_icon WINDOW: the window shows the program icon's yellow note paper
shows_program_icon() {
    local shot=$E2E_TMP/window-$1.png
    import -window "$1" "$shot" 2>/dev/null && has_colour "$shot" ffe45c
}

# ---- either kind of tray ----------------------------------------------------------------------------

# wait_icon PID TIMEOUT_S: the program's icon is in the tray
wait_icon() {
    case ${DESKTOP_TRAY:-xembed} in
        sni) poll_out "$2" sni_icon_point "$1" >/dev/null ;;
        *) poll_out "$2" tray_icon "$1" >/dev/null ;;
    esac
}

# tray_double_click PID: a left double click on the icon, as a user's hand does it
tray_double_click() {
    local pid=$1 x y icon
    xdotool mousemove 0 0
    sleep 0.05
    if [ "${DESKTOP_TRAY:-xembed}" = sni ]; then
        read -r x y <<<"$(sni_icon_point "$pid")" || return 1
        xdotool mousemove "$x" "$y"
    else
        icon=$(tray_icon "$pid") || return 1
        xdotool mousemove --window "$icon" 6 6
    fi
    sleep 0.1
    xdotool click --repeat 2 --delay 80 1
}

# ---- the StatusNotifierItem tray (desktop.sh --sni): the XFCE panel draws the icon and its menu ---------

# the rows of the screen the panel covers ("Y HEIGHT", from desktop.sh); XFCE's default top panel
read -r E2E_PANEL_Y E2E_PANEL_HEIGHT <<<"${DESKTOP_PANEL_STRIP:-0 26}"

# dbus_call DEST PATH INTERFACE.METHOD [ARG...]: call a method on the session bus; prints the reply's
# values as a JSON array (ARGs as dbus-send takes them: string:..., int32:..., array:string:...)
dbus_call() {
    local dest=$1 path=$2 method=$3
    shift 3
    dbus-send --session --print-reply --dest="$dest" "$path" "$method" "$@" 2>/dev/null |
        python3 "$(dirname "${BASH_SOURCE[0]}")/dbus_reply.py"
}
# dbus_get DEST PATH INTERFACE PROPERTY: the property's value as JSON
dbus_get() {
    dbus_call "$1" "$2" org.freedesktop.DBus.Properties.Get "string:$3" "string:$4" |
        python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)[0], ensure_ascii=False))'
}

# sni_item PID: the bus name of the StatusNotifierItem that PID registered with the panel
sni_item() {
    local pid=$1 entry name
    for entry in $(dbus_get org.kde.StatusNotifierWatcher /StatusNotifierWatcher org.kde.StatusNotifierWatcher \
        RegisteredStatusNotifierItems | python3 -c 'import json, sys; print("\n".join(json.load(sys.stdin)))'); do
        name=${entry%%[@/]*} # "NAME/PATH", or GNOME Shell's "NAME@/PATH"
        [ "$(dbus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
            "string:$name")" = "[$pid]" ] && { echo "$name"; return 0; }
    done
    return 1
}

# sni_menu PID: the menu the item of PID exports, one item a line as the panel gets it: its label, then
# [x] or [ ] for a check mark, (disabled), (hidden); a separator is "---"
sni_menu() {
    local name path
    name=$(sni_item "$1") || return 1
    path=$(dbus_get "$name" /StatusNotifierItem org.kde.StatusNotifierItem Menu | tr -d '"') || return 1
    dbus_call "$name" "$path" com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string: | python3 -c '
import json, sys
revision, (root_id, root_props, children) = json.load(sys.stdin)
for child_id, props, _ in children:
    p = dict(props)
    if p.get("type") == "separator":
        line = "---"
    else:
        line = p.get("label", "")
        if p.get("toggle-type") == "checkmark":
            line += " [x]" if p.get("toggle-state") == 1 else " [ ]"
    if p.get("enabled") is False:
        line += " (disabled)"
    if p.get("visible") is False:
        line += " (hidden)"
    print(line)'
}

# sni_icon_point PID: "X Y" of the icon's centre in the panel, found in a screenshot of the panel strip:
# the rightmost patch of note-paper yellow (the notification area is right of the task list, whose buttons
# show the program's windows with the same icon). Only once the item is registered.
sni_icon_point() {
    sni_item "$1" >/dev/null || return 1
    local width
    read -r width _ <<<"$(screen_size)"
    import -window root png:- 2>/dev/null | convert png:- -crop "${width}x$E2E_PANEL_HEIGHT+0+$E2E_PANEL_Y" +repage ppm:- |
        python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
w, h = map(int, size.split())
yellow = {}  # column -> rows
for y in range(h):
    row = pixels[y * w * 3:(y + 1) * w * 3]
    for x in range(w):
        r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
        if r > 200 and g > 170 and b < 120:
            yellow.setdefault(x, []).append(y)
if not yellow:
    sys.exit(1)
# the rightmost patch: columns with yellow, at most a few columns apart
cols = sorted(yellow, reverse=True)
patch = [cols[0]]
for x in cols[1:]:
    if patch[-1] - x > 3:
        break
    patch.append(x)
ys = [y for x in patch for y in yellow[x]]
if len(ys) < 20:
    sys.exit(1)
print((min(patch) + max(patch)) // 2, int(sys.argv[1]) + (min(ys) + max(ys)) // 2)' "$E2E_PANEL_Y"
}

# panel_menus: the popup menus the panel has open: mapped override-redirect windows of the menu type that
# are not the program's own (the panel's plugins run in processes of their own)
panel_menus() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        { viewable "$id" && override_redirect "$id"; } || continue
        [ -n "$ZPID" ] && [ "$(win_pid "$id")" = "$ZPID" ] && continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && echo "$id"
    done
    return 0
}
no_panel_menu() { [ -z "$(panel_menus)" ]; }

# sni_open_menu PID: right-click the icon in the panel and wait for the menu the panel draws from what
# the item exports; prints the menu's window id
sni_open_menu() {
    local pid=$1 x y menu try
    for try in 1 2 3; do
        read -r x y <<<"$(poll_out 20 sni_icon_point "$pid")" || { log "no icon of pid $pid in the panel"; return 1; }
        xdotool mousemove 0 0
        sleep 0.05
        xdotool mousemove "$x" "$y"
        sleep 0.1
        xdotool click 3
        if menu=$(poll_out 3 panel_menus); then
            echo "$menu" | head -1
            return 0
        fi
        log "the panel showed no menu (try $try)"
    done
    return 1
}

# start_panel: the XFCE panel on a desktop that has a session bus but no tray yet (desktop.sh --no-tray
# --bus), as a user who adds a notification area after Zovuzor started
start_panel() {
    XDG_CONFIG_HOME=$DESKTOP_PANEL_CONFIG xfce4-panel >>"$E2E_TMP/panel.log" 2>&1 &
    DESKTOP_TRAY_PID=$!
    E2E_PIDS+=("$DESKTOP_TRAY_PID")
    log "started xfce4-panel pid $DESKTOP_TRAY_PID"
}

# ---- message boxes ----------------------------------------------------------------------------------

# dismiss_message PID TIMEOUT_S [SHOTNAME]: wait for PID's message box, screenshot it, press Return
dismiss_message() {
    local pid=$1 box
    box=$(wait_message "$pid" "$2") || return 1
    screenshot "${3:-message}"
    activate "$box" || return 1
    xdotool key Return
    poll 5 gone "$box"
}

# tray_exit PID: choose the tray menu's last item, exit
tray_exit() {
    open_tray_menu "$1" >/dev/null || return 1
    menu_keys "$1" Up Return
}
