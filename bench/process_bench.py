#!/usr/bin/env python3
"""The example flight generated as a process, against `cat` of the two files it writes;
and the peak memory of the whole program per leg for long plans.

Usage: bench/process_bench.py ADVTWK2 [RUNS]
Prints the median wall time of each (RUNS runs, default 300) and their ratio, then for
plans of 10 000 and 100 000 legs (the example's legs repeated along a made-up route,
no centres) the program's peak resident set divided by the legs (GNU time, Debian
package "time", measures it).
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def median_ms(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def main(program, runs):
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "eddf-lfpg.adv")
        generate = [program, "generate", os.path.join(ROOT, "examples/eddf-lfpg.json"), "-o",
                    script, "--takeoff-announce", "--landing-announce", "--seed", "1",
                    "--country-code", "49"]
        subprocess.run(generate, stdout=subprocess.DEVNULL, check=True)
        cat = ["cat", script, script[:-4] + ".brf"]
        median_ms(generate, 20)  # warm the caches
        generation = median_ms(generate, runs)
        floor = median_ms(cat, runs)
    print(f"generate: {generation:.3f} ms, cat: {floor:.3f} ms, ratio {generation / floor:.2f}")
    for legs in (10000, 100000):
        print(f"{legs} legs: {peak_bytes(program, legs) / legs:.0f} bytes of peak memory per leg")
    for megabytes in (8, 16, 32, 63):
        xml, aircraft = hostile_input_peaks(program, megabytes)
        print(f"{megabytes} MB of input: {xml / 2**20:.0f} MiB peak for XML of empty elements, "
              f"{aircraft / 2**20:.0f} MiB for an aircraft file of '['")
    for plays in (250, 500, 1000, 2000, 4000):
        status, peak, track = audio_peak(program, plays)
        print(f"preview --audio, {plays} plays: exit {status}, {peak / 2**20:.0f} MiB peak, "
              f"{track / 2**20:.0f} MiB of WAVE")


def long_flight(legs):
    with open(os.path.join(ROOT, "examples/eddf-lfpg.json")) as source:
        flight = json.load(source)
    example = flight["legs"]
    plan = []
    for i in range(legs):
        leg = dict(example[0] if i == 0 else example[-1] if i == legs - 1 else example[1])
        leg["latitude"] = -60 + (i * 0.01) % 120
        leg["longitude"] = -170 + (i * 0.37) % 340
        plan.append(leg)
    flight["legs"] = plan
    flight["centers"] = []
    flight["params"]["iniFileName"] = os.path.join(ROOT, "examples/eddf-lfpg.ini")
    return flight


# The peak resident set of one run, in bytes, as GNU time reports it (a child forked
# from this interpreter would count the interpreter's pages too).
def peak_bytes(program, legs):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "long.json")
        with open(path, "w") as out:
            json.dump(long_flight(legs), out, indent=2)
        command = ["/usr/bin/time", "-f", "%M", program, "generate", path, "-o",
                   os.path.join(folder, "long.adv"), "--takeoff-announce", "--landing-announce",
                   "--seed", "1"]
        result = subprocess.run(command, check=True, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        return int(result.stderr.strip().splitlines()[-1]) * 1024


# The peak resident set of plan refusing a plan file of megabytes MB of empty XML
# elements, and an aircraft file of as many "[" (the navigation data is the small test
# fixture, so that the inputs' parsing is what is measured).
def hostile_input_peaks(program, megabytes):
    navdata = os.path.join(ROOT, "tests/plan/navdata")
    size = megabytes * 1000 * 1000
    peaks = []
    with tempfile.TemporaryDirectory() as folder:
        xml = os.path.join(folder, "r.xml")
        with open(xml, "w") as out:
            out.write("<?xml version=\"1.0\"?><PropertyList>" + "<a/>" * ((size - 60) // 4) + "</PropertyList>")
        aircraft = os.path.join(folder, "a.json")
        with open(aircraft, "w") as out:
            out.write("[" * size)
        for args in (["plan", xml], ["plan", "EDDF SOBRA LFPG", "--aircraft-file", aircraft]):
            command = ["/usr/bin/time", "-f", "%M", program] + args + ["-o", os.path.join(folder, "f.json"),
                                                                      "--navdata", navdata]
            result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            peaks.append(int(result.stderr.strip().splitlines()[-1]) * 1024)
    return peaks


# preview --audio of a script playing one phrase of some 30 s (100 words) plays times at
# 8000 samples a second: exit status, peak resident set and WAVE size in bytes. Past
# about 1 100 plays the track passes its bound of 1 GiB as held.
def audio_peak(program, plays):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "phrases.txt"), "w") as out:
            out.write("long | pilot |" + " roger" * 100 + "\n")
        with open(os.path.join(folder, "s.adv"), "w") as out:
            out.write("\tPLAY \"long\"\n" * plays + "RETURN\n")
        wave = os.path.join(folder, "t.wav")
        command = ["/usr/bin/time", "-f", "%M", program, "preview", os.path.join(folder, "s.adv"),
                   "--flight", os.path.join(ROOT, "examples/eddf-lfpg.json"), "--audio", wave,
                   "--rate", "8000", "--phrases", os.path.join(folder, "phrases.txt")]
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        size = os.path.getsize(wave) if os.path.exists(wave) else 0
        return result.returncode, int(result.stderr.strip().splitlines()[-1]) * 1024, size


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 300)
