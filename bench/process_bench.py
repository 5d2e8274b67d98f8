#!/usr/bin/env python3
"""The example flight generated as a process, against `cat` of the two files it writes.

Usage: bench/process_bench.py ADVTWK2 [RUNS]
Prints the median wall time of each (RUNS runs, default 300) and their ratio.
"""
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


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 300)
