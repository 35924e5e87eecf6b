#!/usr/bin/env python3
"""Prints the benchmark's tables (Markdown) from the results file of bench.sh: one line per figure,
"program<TAB>N<TAB>run<TAB>key<TAB>value". Medians over the runs; ratios are Zovuzor's median over the
other program's median, and Zovuzor's with a recovery journal over Zovuzor's without one.

  table.py results.tsv
"""
import collections
import statistics
import sys

NAMES = {"zovuzor": "Zovuzor", "zovuzor+journal": "Zovuzor + journal", "qtfloor": "Qt floor",
         "xcbfloor": "xcb floor", "xpad": "xpad"}
ORDER = ["zovuzor", "zovuzor+journal", "qtfloor", "xcbfloor", "xpad"]
# The same program under other conditions: compared with the plain program, not measured against others.
VARIANTS = ["zovuzor+journal"]


def load(path):
    runs = collections.defaultdict(dict)  # (program, n, run) -> {key: value}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 5:
                prog, n, run, key, value = parts
                runs[(prog, n, run)][key] = value
    return runs


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def fmt(v):
    if v is None:
        return "–"
    return "%.1f" % v if abs(v) < 100 else "%.0f" % v


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    runs = load(sys.argv[1])
    good = {k: v for k, v in runs.items() if k[2] != "idle" and v.get("check") == "ok"}
    failed = sorted(k for k, v in runs.items() if v.get("check") != "ok")
    programs = [p for p in ORDER if any(k[0] == p for k in runs)]
    counts = sorted({int(k[1]) for k in runs if k[2] != "idle"})
    # (numerator, denominator) of each ratio column
    ratios = []
    if "zovuzor" in programs:
        ratios += [(v, "zovuzor") for v in programs if v in VARIANTS]
        ratios += [("zovuzor", p) for p in programs if p != "zovuzor" and p not in VARIANTS]

    def values(prog, n, metric):
        out = []
        for (p, m, _), v in good.items():
            if p == prog and m == str(n):
                x = metric(v)
                if x is not None:
                    out.append(x)
        return out

    def table(title, metric, spread=False):
        print("\n**%s**\n" % title)
        head = ["N"] + [NAMES[p] for p in programs] + ["%s ÷ %s" % (NAMES[a], NAMES[b]) for a, b in ratios]
        print("| " + " | ".join(head) + " |")
        print("|" + "|".join("---:" for _ in head) + "|")
        for n in counts:
            medians = {}
            cells = [str(n)]
            for p in programs:
                vs = values(p, n, metric)
                medians[p] = statistics.median(vs) if vs else None
                cell = fmt(medians[p])
                if spread and len(vs) > 1:
                    cell += " (%s–%s)" % (fmt(min(vs)), fmt(max(vs)))
                cells.append(cell)
            for a, b in ratios:
                x, y = medians[a], medians[b]
                cells.append("%.2f" % (x / y) if x is not None and y else "–")
            print("| " + " | ".join(cells) + " |")

    def key(name, scale=1.0):
        return lambda v: None if number(v.get(name)) is None else number(v.get(name)) * scale

    def cpu(v):
        u, s = number(v.get("cpu_user_ms")), number(v.get("cpu_sys_ms"))
        return None if u is None or s is None else u + s

    table("Start: all N windows mapped and painted, ms from the start of the program (median, min–max)",
          key("painted_ms"), spread=True)
    table("Peak memory: VmHWM once started, MiB (median)", key("hwm_kib", 1 / 1024))
    table("Exit: SIGTERM until the process is gone, ms (median; Zovuzor saves its notes in it)",
          key("exit_ms"))
    table("CPU time of the program until all windows were shown, user + system, ms (median)", cpu)
    table("CPU time of the X server meanwhile, ms (median)", key("server_cpu_ms"))
    table("CPU time of the window manager (openbox) meanwhile, ms (median)", key("wm_cpu_ms"))

    idle = [v for k, v in runs.items() if k[2] == "idle"]
    for v in idle:
        print("\nIdle: Zovuzor with 100 notes used %s CPU ticks (1/100 s) in %s s."
              % (v.get("idle_ticks", "?"), v.get("idle_s", "?")))
    def figures(name):
        return [number(v.get(name)) for v in good.values() if number(v.get(name)) is not None]

    meter = figures("meter_cpu_ms")
    if meter:
        print("\nThe meter itself used %.0f ms of CPU in a run at most (median %.0f ms)."
              % (max(meter), statistics.median(meter)))
    waits = figures("quiet_wait_ms")
    if waits:
        print("Before a start, the X server and the window manager were let finish their earlier work: "
              "%.1f s at most." % (max(waits) / 1000))
    late = [(k, v) for k, v in good.items() if (number(v.get("late_windows")) or 0) > 0]
    if late:
        print("Windows the window manager mapped before the meter watched them (their map time is when the "
              "meter learnt of it): " + ", ".join("%s N=%s run %s: %s" % (k[0], k[1], k[2], v["late_windows"])
                                                  for k, v in sorted(late)) + ".")
    hidden = [(k, v) for k, v in good.items() if (number(v.get("hidden_unpainted")) or 0) > 0]
    if hidden:
        most = max(hidden, key=lambda kv: number(kv[1]["hidden_unpainted"]))
        print("Windows counted as shown while wholly beneath others, never painted: in %d runs, at most %s "
              "(%s N=%s)." % (len(hidden), most[1]["hidden_unpainted"], most[0][0], most[0][1]))
    if failed:
        print("\nLeft out (failed runs): " + ", ".join(
            "%s N=%s run %s: %s" % (k[0], k[1], k[2], runs[k].get("check", "?")) for k in failed))


if __name__ == "__main__":
    main()
