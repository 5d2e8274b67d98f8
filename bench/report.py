#!/usr/bin/env python3
"""Turns the JSON of advtwk2_bench (run with repetitions) into the tables of
bench/README.md: medians of CPU time (user and system, so that the load of other
processes counts less) per plan, each against its floor measured in the same run."""
import json
import sys


def medians(path):
    with open(path) as source:
        report = json.load(source)
    rows = {}
    aggregated = any(e.get("aggregate_name") for e in report["benchmarks"])
    for entry in report["benchmarks"]:
        if aggregated and entry.get("aggregate_name") != "median":
            continue
        name = entry["run_name"] if "run_name" in entry else entry["name"]
        rows[name] = entry
    return rows


def generation_rows(rows, centers, floors):
    """For each plan size measured with all its floors: the leg count, the generation's
    row and the floors' rows in the order of floors."""
    for legs in (10, 100, 1000, 10000):
        key = f"legs:{legs}/centers:{centers}"
        found = [rows.get(f"{name}/{key}") for name in ("BM_Generation",) + floors]
        if all(found):
            yield legs, found


def with_centres(rows):
    print("| legs | centres | generation (ms) | host calls alone (ms) | distances alone (ms) | "
          "ratio to their sum | output (bytes) | peak memory growth (MB) | HostGetCenter calls |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for legs, (gen, calls, dist) in generation_rows(rows, 2000, ("BM_HostCallsFloor", "BM_DistanceFloor")):
        g, c, d = gen["cpu_time"], calls["cpu_time"], dist["cpu_time"]
        print(f"| {legs} | 2000 | {g:.2f} | {c:.2f} | {d:.2f} | {g / (c + d):.2f} | "
              f"{gen['outBytes']:.0f} | {gen['peakMB']:.2f} | {gen['getCenter']:.0f} |")


def without_centres(rows):
    print("| legs | centres | generation (ms) | one buffered write (ms) | ratio | output (bytes) | "
          "peak memory growth (MB) |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    for legs, (gen, floor) in generation_rows(rows, 0, ("BM_WriteFloor",)):
        g, f = gen["cpu_time"], floor["cpu_time"]
        print(f"| {legs} | 0 | {g:.2f} | {f:.2f} | {g / f:.1f} | {gen['outBytes']:.0f} | "
              f"{gen['peakMB']:.2f} |")


def growth(rows):
    print("| legs | centres (all listed) | centre list (ms) | ns per leg and centre |")
    print("|---:|---:|---:|---:|")
    for centers in (2500, 5000, 10000):
        for legs in (250, 500, 1000):
            row = rows.get(f"BM_CenterListGrowth/legs:{legs}/centers:{centers}")
            if row:
                ms = row["cpu_time"]
                print(f"| {legs} | {centers} | {ms:.1f} | {ms * 1e6 / (legs * centers):.0f} |")


def main(path):
    rows = medians(path)
    with_centres(rows)
    print()
    without_centres(rows)
    print()
    growth(rows)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/bench-results.json")
