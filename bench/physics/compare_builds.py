#!/usr/bin/env python3
"""Runs two builds of bench_physics by turns (the machine is shared and noisy) and prints, for each
scale, the fastest and the median step time of raw Bullet, our physics layer and the whole engine
frame in each build, with the engine frame as a ratio of raw Bullet in the same build (of the fastest
runs: others' load only ever adds time), and whether the builds' checksums of poses and events agree.

  bench/physics/compare_builds.py OLD/bench_physics NEW/bench_physics [--rounds 6] [--filter standard]
"""
import argparse
import json
import statistics
import subprocess
import sys

VARIANTS = ("RawBulletStep", "PhysicsWorldStep", "ComponentStep")


def run(binary, bench_filter):
    out = subprocess.run(
        [binary, "--benchmark_format=json", f"--benchmark_filter={bench_filter}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=3"],
        check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        variant, scale = b["run_name"].split("/")[:2]
        entry = results.setdefault((variant, scale), {"times": [], "sums": set()})
        entry["times"].append(b["real_time"])
        entry["sums"].add((b.get("poses"), b.get("events"), b.get("pairs/step")))
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--filter", default=".")
    args = parser.parse_args()

    merged = {"old": {}, "new": {}}
    for _ in range(args.rounds):
        for label, binary in (("old", args.old), ("new", args.new)):
            for key, entry in run(binary, args.filter).items():
                slot = merged[label].setdefault(key, {"times": [], "sums": set()})
                slot["times"] += entry["times"]
                slot["sums"] |= entry["sums"]

    scales = sorted({scale for label in merged for (_, scale) in merged[label]})
    print(f"{'scale':10} {'build':5} " + " ".join(f"{v + ' min/median':>26}" for v in VARIANTS) +
          "   engine/raw (min, median)")
    for scale in scales:
        for label in ("old", "new"):
            fastest, medians = {}, {}
            for v in VARIANTS:
                times = merged[label].get((v, scale), {}).get("times") or [float("nan")]
                fastest[v] = min(times)
                medians[v] = statistics.median(times)
            ratio = fastest["ComponentStep"] / fastest["RawBulletStep"]
            median_ratio = medians["ComponentStep"] / medians["RawBulletStep"]
            print(f"{scale:10} {label:5} " +
                  " ".join(f"{fastest[v]:12.1f} /{medians[v]:8.1f} us" for v in VARIANTS) +
                  f"   {ratio:.2f}x {median_ratio:.2f}x")
        for v in VARIANTS:
            old = merged["old"].get((v, scale), {}).get("sums", set())
            new = merged["new"].get((v, scale), {}).get("sums", set())
            if old != new:
                print(f"{'':10} {v}: checksums differ: old {sorted(old, key=str)} new {sorted(new, key=str)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
