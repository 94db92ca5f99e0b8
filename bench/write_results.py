#!/usr/bin/env python3
"""Writes bench/RESULTS.md from a Google Benchmark JSON file: the machine,
the date, and for each benchmark its time and the ratios it measured side
by side (the counters named *_per_*), against their goals where there is
one."""
import json
import os
import platform
import sys
import time

# Ratio counter: (what it compares, goal as the largest ratio allowed, or None).
GOALS = {
    "search_per_memmem": ("search of every text field, in process / one memmem pass over the file", 3.0),
    "search_per_sqlite3": ("vkat search -c, whole process / sqlite3 LIKE over the same fields", 1.0),
    "search_per_grep": ("vkat search -c, whole process / grep -c over the CSV export", None),
    "sort_per_pass": ("sort by title, 2500 blocks / one pass over the summaries", None),
    "report_per_write": ("full report to a new file / the same bytes in one write()", 3.0),
    "open_per_read": ("opening the catalogue / one read() of the file", 5.0),
    "distinct_per_shared": ("opening with all-distinct keywords / with shared keywords", 1.5),
    "list_per_cat": ("vkat list, whole process / cat of the file", 2.0),
    "save_per_raw_syncs": ("a save on a real file / as many plain write-and-fsync rounds", 1.2),
}
# Counters named *_per_* that are no ratio of two measures.
NOT_RATIOS = {"bytes_per_frame", "syncs_per_save"}


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def main(source, target):
    data = json.load(open(source))
    ctx = data.get("context", {})
    load = os.getloadavg()
    out = []
    out.append("# Benchmark results\n")
    out.append("Written by `make bench` (bench/write_results.py); each comparison runs side by side in one run.\n")
    out.append(f"- Date: {time.strftime('%Y-%m-%d %H:%M %Z')}")
    out.append(f"- Machine: {cpu_model()}, {ctx.get('num_cpus', os.cpu_count())} CPUs at "
               f"{ctx.get('mhz_per_cpu', '?')} MHz, {platform.system()} {platform.release()}")
    out.append(f"- Load average when written: {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}")
    out.append(f"- Google Benchmark library build: {ctx.get('library_build_type', '?')} (the code measured is a Release build)\n")
    out.append("## Ratios\n")
    out.append("| Benchmark | Ratio | Compares | Value | Goal |")
    out.append("|---|---|---|---|---|")
    rows = []
    for b in data.get("benchmarks", []):
        for key, value in b.items():
            if ("_per_" not in key or key.endswith("_per_second") or key in NOT_RATIOS
                    or not isinstance(value, (int, float))):
                continue
            what, goal = GOALS.get(key, ("", None))
            verdict = "" if goal is None else (f"≤ {goal:g}: met" if value <= goal else f"≤ {goal:g}: MISSED")
            rows.append(f"| {b['name']} | `{key}` | {what} | {value:.2f} | {verdict} |")
    out.extend(rows)
    out.append("\n## Times\n")
    out.append("| Benchmark | Time | Unit | Counters |")
    out.append("|---|---|---|---|")
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
            "aggregate_name", "aggregate_unit", "label", "error_occurred", "error_message"}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            out.append(f"| {b['name']} | skipped | | {b.get('error_message', '')} |")
            continue
        counters = ", ".join(f"{k}={v:.4g}" for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
        out.append(f"| {b['name']} | {b['real_time']:.4g} | {b['time_unit']} | {counters} |")
    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
