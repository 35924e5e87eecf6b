#!/bin/bash
# Profiles one start of a program with N notes on the benchmark's private desktop, cut at the moments the
# window meter reports: from the start until all N windows are shown, and from the SIGTERM to the end.
#
#   bash bench/profile.sh perf N [zovuzor|qtfloor|xpad]        sampled CPU time with call stacks
#   bash bench/profile.sh callgrind N [zovuzor|qtfloor|xpad]   exact instruction and call counts
#
# perf records with CLOCK_MONOTONIC time stamps (the meter's clock) and DWARF call stacks (Debian's Qt has
# no frame pointers); callgrind dumps its counts when the N-th window is shown (callgrind_control, run by
# the meter) and again at the exit. The reports go to /tmp/zovuzor-profile-<tool>-<program>-<N>/:
#   startup-self.txt, startup-children.txt    perf: the hottest symbols, by self and by inclusive time
#   exit-self.txt                             perf: the same for the exit
#   startup.txt, exit.txt                     callgrind: callgrind_annotate, inclusive, per function
# Programs and seeds as in bench.sh; ZOVUZOR=path/to/zovuzor profiles another build (default
# build/src/zovuzor), BENCH_TOOLS names the folder of winmeter and qtfloor (default build/bench).
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

if [ "${1:-}" != "--inner" ]; then
    tool=${1:-}
    n=${2:-}
    prog=${3:-zovuzor}
    case "$tool" in perf | callgrind) ;; *) sed -n '2,16p' "$0" >&2; exit 2 ;; esac
    [ -n "$n" ] || { sed -n '2,16p' "$0" >&2; exit 2; }
    command -v "${tool/callgrind/valgrind}" >/dev/null ||
        { echo "profile: $tool is not installed (linux-perf or valgrind)" >&2; exit 2; }
    exec bash "$root/tests/e2e/desktop.sh" -- bash "$0" --inner "$tool" "$n" "$prog"
fi
tool=$2
n=$3
prog=$4
tools=${BENCH_TOOLS:-$root/build/bench}
zovuzor=${ZOVUZOR:-$root/build/src/zovuzor}
out=/tmp/zovuzor-profile-$tool-$prog-$n
rm -rf "$out"
mkdir -p "$out/config" "$out/home"

export LANG=en_US.UTF-8 HOME=$out/home XDG_CONFIG_HOME=$out/config NO_AT_BRIDGE=1
unset LC_ALL LC_TIME LC_NUMERIC LANGUAGE
export DBUS_SESSION_BUS_ADDRESS=unix:path=$out/no-session-bus
export QT_QPA_PLATFORM=xcb GDK_BACKEND=x11
xdotool mousemove 10 1015

python3 "$here/seed.py" "$n" "$out/seed" "$(dirname "$zovuzor")"
case "$prog" in
    zovuzor) cp -r "$out/seed/zovuzor/." "$out/config/"; cmd=("$zovuzor") ;;
    xpad) cp -r "$out/seed/xpad/." "$out/config/"; cmd=(xpad) ;;
    qtfloor) cmd=("$tools/qtfloor" "$out/seed/notes.txt") ;;
    *) echo "profile: unknown program $prog" >&2; exit 2 ;;
esac

value() { sed -n "s/^$1=//p" "$out/meter.txt"; }
case "$tool" in
    perf)
        perf record -q -k CLOCK_MONOTONIC -e cpu-clock -F 1999 --call-graph dwarf,16384 -o "$out/perf.data" \
            -- "$tools/winmeter" -n "$n" --timeout 900 -- "${cmd[@]}" >"$out/meter.txt" 2>"$out/stderr.txt"
        pid=$(value pid)
        end=$(awk '{print $1 + 3600}' <<<"$(value term_monotonic_s)")
        report() { perf report -i "$out/perf.data" --pid "$pid" --stdio --percent-limit 0.5 "$@" 2>/dev/null; }
        report --time "$(value start_monotonic_s),$(value shown_monotonic_s)" --no-children \
            --sort dso,sym -g none >"$out/startup-self.txt"
        report --time "$(value start_monotonic_s),$(value shown_monotonic_s)" --children \
            --sort sym -g caller,0.5,callee,function,percent >"$out/startup-children.txt"
        report --time "$(value term_monotonic_s),$end" --no-children --sort dso,sym -g none >"$out/exit-self.txt"
        ;;
    callgrind)
        # shellcheck disable=SC2016 # $WINMETER_PID is the meter's to expand
        "$tools/winmeter" -n "$n" --timeout 3600 \
            --on-shown 'callgrind_control --dump=shown "$WINMETER_PID" >/dev/null' \
            -- valgrind -q --tool=callgrind --callgrind-out-file="$out/callgrind.out.%p" "${cmd[@]}" \
            >"$out/meter.txt" 2>"$out/stderr.txt"
        pid=$(value pid)
        callgrind_annotate --inclusive=yes "$out/callgrind.out.$pid.1" >"$out/startup.txt" 2>/dev/null
        callgrind_annotate --inclusive=yes "$out/callgrind.out.$pid" >"$out/exit.txt" 2>/dev/null
        ;;
esac
cat "$out/meter.txt"
echo "profile: reports in $out" >&2
