#!/bin/bash
# Start-up benchmark: Zovuzor against two floors and a peer, on one private headless desktop
# (tests/e2e/desktop.sh: Xvfb at 96 DPI, openbox, trayer), with the same N notes for every program.
#
#   zovuzor    the program, with N stored notes
#   qtfloor    N frameless Qt windows, each a QPlainTextEdit with the note's text, nothing else
#   xcbfloor   N windows mapped and painted over one bare xcb connection
#   xpad       xpad from Debian, a GTK note program, with the same N pads
#   zovuzor+journal
#              the program with the same N notes and a recovery journal beside the store, as a run leaves
#              it when it is killed after the user changed every note (bench/journalseed): the start
#              brings every note back from the journal and says so in a message box, which the meter
#              does not count as a note; the exit saves the changed notes. Not measured unless named in
#              BENCH_PROGRAMS.
#
# Each start waits until the X server and the window manager have been idle for half a second (after a
# thousand windows they may go on clearing up for a minute), then runs the program under bench/winmeter,
# which hears from the X server when each top-level window of the program is mapped, managed by the
# window manager and painted (nothing is polled), then reads the peak resident memory (VmHWM) and times
# the exit after SIGTERM (Zovuzor saves its notes then).
# Programs take turns run by run, in an order that rotates, so that load on the machine hits all alike.
# Medians and ratios are printed as Markdown tables; every single run is kept in a results file.
#
#   bash bench/bench.sh [--idle] [path/to/zovuzor]       (default: build/src/zovuzor)
#   BENCH_N="10 100" BENCH_RUNS=3 bash bench/bench.sh     (a quick subset)
#
#   BENCH_N          note counts (default "10 100 500 1000")
#   BENCH_RUNS       runs per program and count (default 3)
#   BENCH_PROGRAMS   which programs (default "zovuzor qtfloor xcbfloor xpad"; xpad only where installed;
#                    "zovuzor zovuzor+journal" compares the start with and without a recovery journal)
#   BENCH_TIMEOUT    seconds a start, or an exit, may take before the run counts as failed (default 600)
#   BENCH_RESULTS    where to keep every run's figures (default /tmp/zovuzor-bench-<date>.tsv)
#   BENCH_TOOLS      where winmeter, qtfloor, xcbfloor and journalseed are (default build/bench of this
#                    checkout)
#   --idle           also count Zovuzor's CPU ticks over 60 s (BENCH_IDLE_S) with 100 notes
#
# Not a test: nothing is judged, and the figures depend on the machine and its load.
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

if [ "${1:-}" != "--inner" ]; then
    idle=0
    if [ "${1:-}" = "--idle" ]; then
        idle=1
        shift
    fi
    zovuzor=${1:-$root/build/src/zovuzor}
    if [ ! -x "$zovuzor" ]; then
        echo "bench: $zovuzor not found; build first (cmake --preset default && cmake --build --preset default)" >&2
        exit 2
    fi
    zovuzor=$(cd "$(dirname "$zovuzor")" && pwd)/$(basename "$zovuzor")
    tools=${BENCH_TOOLS:-$root/build/bench}
    for t in winmeter qtfloor xcbfloor; do
        if [ ! -x "$tools/$t" ]; then
            echo "bench: $tools/$t not found: it is built with the program when libxcb-damage0-dev is" \
                "installed (bash scripts/deps.sh bench)" >&2
            exit 2
        fi
    done
    if [[ " ${BENCH_PROGRAMS:-} " == *" zovuzor+journal "* ]] && [ ! -x "$tools/journalseed" ]; then
        echo "bench: $tools/journalseed not found; build first" >&2
        exit 2
    fi
    exec bash "$root/tests/e2e/desktop.sh" -- bash "$0" --inner "$zovuzor" "$tools" "$idle"
fi

# ---- inside the desktop ---------------------------------------------------------------------------
zovuzor=$2
tools=$3
idle=$4
counts=${BENCH_N:-10 100 500 1000}
runs=${BENCH_RUNS:-3}
programs=${BENCH_PROGRAMS:-zovuzor qtfloor xcbfloor xpad}
timeout=${BENCH_TIMEOUT:-600}
idle_s=${BENCH_IDLE_S:-60}
results=${BENCH_RESULTS:-/tmp/zovuzor-bench-$(date +%Y%m%d-%H%M%S).tsv}

log() { echo "bench: $*" >&2; }

if [[ " $programs " == *" xpad "* ]] && ! command -v xpad >/dev/null; then
    log "xpad is not installed (bash scripts/deps.sh bench): measuring without it"
    programs=${programs//xpad/}
fi

work=$(mktemp -d /tmp/zovuzor-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Every program sees the same world: X11, English, and no session bus. Without an address the D-Bus
# libraries of Qt and GLib would each start a bus of their own (dbus-launch --autolaunch) in the middle
# of the first measured start; an address where nothing listens fails at once for all alike. The tray
# icons go to trayer through XEmbed.
export LANG=en_US.UTF-8
unset LC_ALL LC_TIME LC_NUMERIC LANGUAGE
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
export NO_AT_BRIDGE=1
# all on X11, whatever the toolkits would choose
export QT_QPA_PLATFORM=xcb GDK_BACKEND=x11

# The X server and the window manager of this desktop, to count what each start costs them too.
cpu_of=()
for p in /proc/[0-9]*; do
    case "$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)" in
        "Xvfb $DISPLAY "*) cpu_of+=(--cpu-of "server:${p#/proc/}") ;;
        openbox\ *)
            if tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
                cpu_of+=(--cpu-of "wm:${p#/proc/}")
            fi ;;
    esac
done

# A journal is only applied to the store it was written for: the copy the journal start gets is the seeded
# store, byte for byte, with its journal beside it.
journal_suffix=" edited"
# seed N: the notes of every program for N, and Zovuzor's store with a journal when that is measured
seed() {
    local n=$1 seed=$work/seed-$1
    rm -rf "$seed"
    python3 "$here/seed.py" "$n" "$seed" "$(dirname "$zovuzor")"
    if [[ " $programs " == *" zovuzor+journal "* ]]; then
        cp -r "$seed/zovuzor" "$seed/zovuzor-journal"
        "$tools/journalseed" "$seed/zovuzor-journal/paplt32/paplt32.ini" "$journal_suffix" >/dev/null ||
            log "the journal for N=$n could not be written: its runs will fail their check"
    fi
}

# run_one PROGRAM N RUN [winmeter options...]: one start, its figures appended to $results. Each run
# starts from the seeded notes; the home folder (and the caches in it) stays the program's own through
# the whole benchmark, as a user's would.
run_one() {
    local prog=$1 n=$2 run=$3
    shift 3
    local seed=$work/seed-$n dir=$work/run
    rm -rf "$dir"
    mkdir -p "$dir" "$work/home-$prog"
    local cmd=() meter_options=()
    case "$prog" in
        zovuzor)
            cp -r "$seed/zovuzor" "$dir/config"
            # an old stamp: the exit's save must replace the file
            touch -d '2001-01-01' "$dir/config/paplt32/paplt32.ini"
            cmd=("$zovuzor") ;;
        zovuzor+journal)
            # the store and its journal, fresh each time: the exit's save removes the journal
            cp -r "$seed/zovuzor-journal" "$dir/config"
            touch -d '2001-01-01' "$dir/config/paplt32/paplt32.ini"
            # the message that the changes were restored is no note
            meter_options=(--skip-dialogs)
            cmd=("$zovuzor") ;;
        xpad)
            cp -r "$seed/xpad" "$dir/config"
            cmd=(xpad) ;;
        qtfloor) cmd=("$tools/qtfloor" "$seed/notes.txt") ;;
        xcbfloor) cmd=("$tools/xcbfloor" "$seed/notes.txt") ;;
    esac
    local out
    out=$(HOME=$work/home-$prog XDG_CONFIG_HOME=$dir/config \
        "$tools/winmeter" -n "$n" --timeout "$timeout" "${cpu_of[@]}" --quiet 500 "${meter_options[@]}" "$@" \
        -- "${cmd[@]}" 2>"$dir/stderr")
    local check=ok
    case "$prog" in
        zovuzor | zovuzor+journal)
            local ini=$dir/config/paplt32/paplt32.ini
            if [ "$(stat -c %Y "$ini" 2>/dev/null || echo 0)" -lt "$(date -d '2002-01-01' +%s)" ]; then
                check=not-saved
            elif ! grep -qx "Total=$n" "$ini" || ! grep -qF "[Paplet%20$n]" "$ini"; then
                check=saved-wrong
            elif [ "$prog" = zovuzor+journal ]; then
                # every note's text as the journal holds it, the journal gone with the save, and the one
                # message that said so
                if [ "$(grep -c "^text=Note .*$journal_suffix\$" "$ini")" != "$n" ]; then
                    check=journal-not-applied
                elif [ -e "$ini.journal" ]; then
                    check=journal-left
                elif ! grep -qx 'dialogs_shown=1' <<<"$out"; then
                    check=no-restored-message
                fi
            fi ;;
        xpad)
            local shown_pads
            shown_pads=$(grep -lx 'hidden 0' "$dir"/config/xpad/info-* 2>/dev/null | wc -l)
            [ "$shown_pads" = "$n" ] || check=pads-lost ;;
    esac
    if grep -q '^error=' <<<"$out"; then
        check=$(sed -n 's/^error=//p' <<<"$out" | head -1)
        cp "$dir/stderr" "${results%.tsv}-$prog-$n-$run.log"
        log "$prog N=$n run $run failed ($check); its output is kept in ${results%.tsv}-$prog-$n-$run.log"
    fi
    printf '%s\t%s\t%s\tcheck\t%s\n' "$prog" "$n" "$run" "$check" >>"$results"
    sed -n 's/^\([a-z_]*\)=\(.*\)$/\1\t\2/p' <<<"$out" | while IFS=$'\t' read -r key value; do
        printf '%s\t%s\t%s\t%s\t%s\n' "$prog" "$n" "$run" "$key" "$value" >>"$results"
    done
    log "$(printf '%-8s N=%-5s run %s: shown %8s ms, peak %6s KiB, exit %7s ms, %s' "$prog" "$n" "$run" \
        "$(sed -n 's/^painted_ms=//p' <<<"$out")" "$(sed -n 's/^hwm_kib=//p' <<<"$out")" \
        "$(sed -n 's/^exit_ms=//p' <<<"$out")" "$check")"
}

# The pointer rests in the free strip at the bottom, over no note and no tray icon: no hover effects.
xdotool mousemove 10 1015

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
read -r -a order <<<"$programs"
# One start of each program first, not counted: shared libraries, fonts and caches are then as warm for
# the first counted run as for the others.
seed 10
: >"$results"
for prog in "${order[@]}"; do
    run_one "$prog" 10 warm-up
done
: >"$results"
for n in $counts; do
    seed "$n"
    for run in $(seq "$runs"); do
        # rotate the order: each program starts first, second... in turn
        k=$(((run - 1) % ${#order[@]}))
        for prog in "${order[@]:k}" "${order[@]:0:k}"; do
            run_one "$prog" "$n" "$run"
        done
    done
    rm -rf "$work/seed-$n"
done
if [ "$idle" = 1 ]; then
    python3 "$here/seed.py" 100 "$work/seed-100" "$(dirname "$zovuzor")"
    log "zovuzor with 100 notes: counting CPU ticks over ${idle_s} s of idling"
    run_one zovuzor 100 idle --idle "$idle_s"
fi

{
    echo
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $load_before at the start," \
        "$(cut -d' ' -f1-3 /proc/loadavg) at the end"
    described=
    if [ "$zovuzor" = "$root/build/src/zovuzor" ]; then
        described=" $(git -C "$root" describe --always --dirty 2>/dev/null)"
    fi
    echo "zovuzor$described ($zovuzor), Qt $(dpkg-query -W -f='${Version}' libqt6widgets6 2>/dev/null)," \
        "xpad $(dpkg-query -W -f='${Version}' xpad 2>/dev/null)," \
        "openbox $(dpkg-query -W -f='${Version}' openbox 2>/dev/null);" \
        "Xvfb 1280x1024 at 96 DPI, trayer; $runs runs per program and count; every run in $results"
    python3 "$here/table.py" "$results"
}
