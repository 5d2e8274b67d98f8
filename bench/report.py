#!/usr/bin/env python3
"""Turns the JSON of advtwk2_bench (run with repetitions) into the table of
bench/README.md: medians of CPU time (user and system, so that the load of other processes counts less) per plan, with the write floor, the ratio, the
centre search's required share and the peak memory growth."""
import json
import sys


def medians(path):
    with open(path) as source:
        report = json.load(source)
    rows = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name", "median") != "median":
            continue
        if entry.get("run_type") == "iteration" and any(
                e.get("aggregate_name") for e in report["benchmarks"]):
            continue
        name = entry["run_name"] if "run_name" in entry else entry["name"]
        rows[name] = entry
    return rows


def main(path):
    rows = medians(path)
    print("| legs | centres | generation (ms) | one buffered write (ms) | ratio | "
          "centre search's required calls (ms) | required share | output (bytes) | "
          "peak memory growth (MB) | HostGetCenter calls |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for centers in (2000, 0):
        for legs in (10, 100, 1000, 10000):
            key = f"legs:{legs}/centers:{centers}"
            gen = rows.get(f"BM_Generation/{key}")
            floor = rows.get(f"BM_WriteFloor/{key}")
            search = rows.get(f"BM_RequiredCenterSearch/{key}")
            if not gen or not floor or not search:
                continue
            g, f, s = gen["cpu_time"], floor["cpu_time"], search["cpu_time"]
            print(f"| {legs} | {centers} | {g:.2f} | {f:.2f} | {g / f:.1f} | {s:.2f} | "
                  f"{100 * s / g:.0f} % | {gen['outBytes']:.0f} | {gen['peakMB']:.2f} | "
                  f"{gen['getCenter']:.0f} |")
    print()
    print("| legs | centres | generation (ms) | peak memory growth (MB) |")
    print("|---:|---:|---:|---:|")
    for centers in (500, 1000, 2000, 4000):
        gen = rows.get(f"BM_Generation/legs:1000/centers:{centers}")
        if gen:
            print(f"| 1000 | {centers} | {gen['cpu_time']:.2f} | {gen['peakMB']:.2f} |")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/bench-results.json")
