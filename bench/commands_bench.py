#!/usr/bin/env python3
"""The commands users wait on, as processes, against their floors and older builds in
one run: `preview` of the example and of flights of 1 000, 3 000 and 10 000 legs,
`check` of their scripts, and `voices` of the example's script on 1, 2, 4 and all cores.

Usage: bench/commands_bench.py OURS [--old OLD] [--voices-old VOICES_OLD] [--runs N]
                                    [--only preview|check|voices]
OURS, OLD and VOICES_OLD are advtwk2 programs (Release builds). OLD is the build preview
and check are compared with (commit f93a8d2), VOICES_OLD the one voices is compared
with (commit 221a1f6: one child per phrase, each starting espeak-ng; or, for flite's
voices, the build that spoke flite's phrases in its own process).

The floors, measured in the same run:
- preview: `generate` of the same flight by OURS (a preview generates the script first,
  then runs it);
- check: `cat` of the script (its bytes read);
- voices: `cp -r` of the folder the run wrote (the files' bytes written, no speech).

The long flights fly a circle through Frankfurt, a leg every 2 km at 480 kt, and land at
Paris (the example's arrival), so that every leg is flown within the preview's 48 hours.
Prints one Markdown table per command: medians of the runs, wall time, and for preview
and voices the CPU time of all their processes too (steadier on a loaded machine).
"""
import argparse
import json
import math
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples/eddf-lfpg.json")
SETTINGS = ["--seed", "1", "--takeoff-announce", "--landing-announce", "--country-code", "49"]


def circle_flight(legs, step_km=2.0):
    with open(EXAMPLE) as source:
        flight = json.load(source)
    example = flight["legs"]
    cruise = dict(max(example[1:-1], key=lambda leg: leg["speed"]))
    cruise["speed"] = 480
    radius = legs * step_km / (2 * math.pi)
    lat0, lon0 = example[0]["latitude"], example[0]["longitude"]
    plan = [dict(example[0])]
    for i in range(1, legs - 1):
        a = 2 * math.pi * i / legs
        north, east = radius * math.cos(a) - radius, radius * math.sin(a)
        lat = lat0 + north / 111.2
        leg = dict(cruise)
        leg["latitude"] = round(lat, 4)
        leg["longitude"] = round(lon0 + east / (111.2 * math.cos(math.radians(lat))), 4)
        leg["ident"] = leg["name"] = "P%d" % i
        plan.append(leg)
    plan.append(dict(example[-1]))
    flight["legs"] = plan
    flight["params"]["iniFileName"] = os.path.join(ROOT, "examples/eddf-lfpg.ini")
    return flight


def timed_ms(command, runs, before=None):
    """Medians of the wall time and of the CPU time (user and system, of the program and
    every process it started) of the runs."""
    walls, cpus = [], []
    for _ in range(runs):
        if before:
            before()
        used = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        walls.append((time.perf_counter() - start) * 1000)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpus.append((after.ru_utime + after.ru_stime - used.ru_utime - used.ru_stime) * 1000)
    return statistics.median(walls), statistics.median(cpus)


def wall_ms(command, runs, before=None):
    return timed_ms(command, runs, before)[0]


def preview_table(ours, old, runs, folder):
    flights = [("the example", EXAMPLE, max(runs * 10, 20))]
    for legs in (1000, 3000, 10000):
        path = os.path.join(folder, "circle%d.json" % legs)
        with open(path, "w") as out:
            json.dump(circle_flight(legs), out)
        flights.append(("%d legs" % legs, path, runs))
    print("| flight | ours (ms) | floor: generate (ms) | ours / floor | old (ms) | ours / old "
          "| ours, CPU (ms) | old, CPU (ms) |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    wall, cpu = {}, {}
    for name, path, n in flights:
        script = os.path.join(folder, "floor.adv")
        floor = wall_ms([ours, "generate", path, "-o", script] + SETTINGS, n)
        mine, mineCpu = timed_ms([ours, "preview", path] + SETTINGS, n)
        theirs, theirsCpu = timed_ms([old, "preview", path] + SETTINGS, n) if old else (None, None)
        wall[name], cpu[name] = mine, mineCpu
        cells = [name, "%.1f" % mine, "%.1f" % floor, "%.2f" % (mine / floor)]
        cells += ["%.1f" % theirs, "%.2f" % (mine / theirs)] if theirs else ["—", "—"]
        cells += ["%.1f" % mineCpu, "%.1f" % theirsCpu if theirs else "—"]
        print("| " + " | ".join(cells) + " |")
    print()
    print("10 000 legs / 1 000 legs (ours): %.2f wall, %.2f CPU" %
          (wall["10000 legs"] / wall["1000 legs"], cpu["10000 legs"] / cpu["1000 legs"]))
    print()


def check_table(ours, old, runs, folder):
    scripts = [("the example", EXAMPLE, max(runs * 10, 20))]
    for legs in (1000, 10000):
        path = os.path.join(folder, "circle%d.json" % legs)
        with open(path, "w") as out:
            json.dump(circle_flight(legs), out)
        scripts.append(("%d legs" % legs, path, runs))
    print("| script | bytes | ours (ms) | floor: cat (ms) | ours / floor | old (ms) | ours / old |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for name, flight, n in scripts:
        script = os.path.join(folder, "check.adv")
        subprocess.run([ours, "generate", flight, "-o", script] + SETTINGS, stdout=subprocess.DEVNULL, check=True)
        floor = wall_ms(["cat", script], n)
        mine = wall_ms([ours, "check", script], n)
        theirs = wall_ms([old, "check", script], n) if old else None
        cells = [name, str(os.path.getsize(script)), "%.1f" % mine, "%.1f" % floor, "%.1f" % (mine / floor)]
        cells += ["%.1f" % theirs, "%.2f" % (mine / theirs)] if theirs else ["—", "—"]
        print("| " + " | ".join(cells) + " |")
    print()


def cores_available():
    return len(os.sched_getaffinity(0))


def voices_table(ours, old, runs, folder):
    script = os.path.join(folder, "example.adv")
    subprocess.run([ours, "generate", EXAMPLE, "-o", script] + SETTINGS, stdout=subprocess.DEVNULL, check=True)
    out = os.path.join(folder, "sounds")
    copy = os.path.join(folder, "copy")

    def fresh():
        shutil.rmtree(out, ignore_errors=True)
        shutil.rmtree(copy, ignore_errors=True)

    fresh()
    subprocess.run([ours, "voices", script, "-o", out], stdout=subprocess.DEVNULL, check=True)
    files = sum(len(names) for _, _, names in os.walk(out))
    floor = wall_ms(["cp", "-r", out, copy], runs * 3, lambda: shutil.rmtree(copy, ignore_errors=True))
    available = cores_available()
    print("voices of the example's script: %d files; floor (cp -r of them): %.1f ms" % (files, floor))
    print()
    print("| cores | ours (ms) | ours / floor | old (ms) | old / ours | ours, CPU (ms) | old, CPU (ms) |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    cpus = sorted(os.sched_getaffinity(0))
    for cores in sorted({c for c in (1, 2, 4, available) if c <= available}):
        pin = ["taskset", "-c", ",".join(str(c) for c in cpus[:cores])]
        mine, mineCpu = timed_ms(pin + [ours, "voices", script, "-o", out], runs, fresh)
        theirs, theirsCpu = timed_ms(pin + [old, "voices", script, "-o", out], runs, fresh) if old else (None, None)
        cells = [str(cores), "%.1f" % mine, "%.1f" % (mine / floor)]
        cells += ["%.1f" % theirs, "%.2f" % (theirs / mine)] if theirs else ["—", "—"]
        cells += ["%.0f" % mineCpu, "%.0f" % theirsCpu if theirs else "—"]
        print("| " + " | ".join(cells) + " |")
    print()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ours")
    parser.add_argument("--old", help="the build preview is compared with")
    parser.add_argument("--voices-old", help="the build voices is compared with")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", choices=["preview", "check", "voices"])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        if args.only in (None, "preview"):
            preview_table(args.ours, args.old, args.runs, folder)
        if args.only in (None, "check"):
            check_table(args.ours, args.old, args.runs, folder)
        if args.only in (None, "voices"):
            voices_table(args.ours, args.voices_old, args.runs, folder)


if __name__ == "__main__":
    sys.exit(main())
