#!/usr/bin/env python3
"""Plays every level many times, with the autopilot and with random inputs, and checks each run.

Meant for the sanitizer build (scripts/test --sanitize makes build-sanitize/): a run fails on any sanitizer report,
an exit status other than 0, a number in the dump that is not finite, or a level that ends more than once (the
autopilot's runs must end exactly once, with the level completed).

    python3 tools/soak.py --game build-sanitize/src/app/boatgame --seeds 10 --jobs 8
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
REPORTS = re.compile(r"runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY: UndefinedBehaviorSanitizer")
# Written once when a level's result is paid, complete or failed.
END_LINE = "TOTAL COINS :"
# Written by the shark spawner as a level starts: a retry (a reload of the level) starts a new run.
START_LINE = "Here"


def levels():
    found = []
    for path in (ROOT / "assets" / "scenes").glob("Level*.json"):
        number = path.stem[len("Level"):]
        if number.isdigit():
            found.append(int(number))
    return [f"Level{n}" for n in sorted(found)]


def random_script(rng, seconds, size=(1280, 720)):
    """Fingers, keys, the throttle axis and app pauses at random, as a restless player would."""
    steps, t = [], 0.2
    keys = ["W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space"]
    held = set()
    finger = False
    while t < seconds:
        t += rng.expovariate(4.0)
        kind = rng.random()
        at = round(t, 3)
        if kind < 0.15 and not finger:
            # A tap: down and up on one place, which presses whatever button is there.
            x, y = round(rng.uniform(0, size[0]), 1), round(rng.uniform(0, size[1]), 1)
            steps.append({"at": at, "touch": "down", "x": x, "y": y})
            t += rng.uniform(0.03, 0.2)
            steps.append({"at": round(t, 3), "touch": "up", "x": x, "y": y})
        elif kind < 0.45:
            x, y = rng.uniform(0, size[0]), rng.uniform(0, size[1])
            phase = "move" if finger and rng.random() < 0.7 else ("up" if finger else "down")
            finger = phase != "up"
            steps.append({"at": at, "touch": phase, "x": round(x, 1), "y": round(y, 1)})
        elif kind < 0.75:
            name = rng.choice(keys)
            phase = "up" if name in held else "down"
            (held.discard if phase == "up" else held.add)(name)
            steps.append({"at": at, "key": phase, "name": name})
        elif kind < 0.995:
            value = rng.choice([None, -1.0, -0.5, 0.0, 0.5, 1.0, rng.uniform(-1, 1)])
            steps.append({"at": at, "axis": "Vertical", "value": value})
        else:
            steps.append({"at": at, "pause": True})
            t += rng.uniform(0.05, 1.0)
            steps.append({"at": round(t, 3), "pause": False})
    return steps


def non_finite(value, path="dump"):
    if isinstance(value, float) and not math.isfinite(value):
        return path
    if isinstance(value, dict):
        for k, v in value.items():
            found = non_finite(v, f"{path}.{k}")
            if found:
                return found
    if isinstance(value, list):
        for i, v in enumerate(value):
            found = non_finite(v, f"{path}[{i}]")
            if found:
                return found
    return None


def one(game, level, seed, mode, seconds, work):
    folder = Path(work) / f"{level}-{mode}-{seed}"
    folder.mkdir(parents=True, exist_ok=True)
    dump = folder / "dump.json"
    cmd = [game, "--headless", "--data-dir", str(folder / "data"), "--scene", level, "--seed", str(seed),
           "--seconds", str(seconds), "--dump", str(dump)]
    if mode == "autopilot":
        cmd.append("--autopilot")
    else:
        script = folder / "script.json"
        script.write_text(json.dumps(random_script(random.Random(seed * 7919 + hash(level) % 1000), seconds - 1)))
        cmd += ["--script", str(script)]
    started = time.monotonic()
    proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
    took = time.monotonic() - started
    problems = []
    reports = [line for line in proc.stderr.splitlines() if REPORTS.search(line)]
    if reports:
        problems.append("sanitizer: " + reports[0])
    if proc.returncode != 0:
        problems.append(f"exit status {proc.returncode}: {proc.stderr[-300:]}")
    ends, complete = None, None
    try:
        # NaN and infinities are not JSON; a dump holding them must still be read to say where.
        data = json.loads(dump.read_text(), parse_constant=lambda name: float(name.replace("Infinity", "inf")))
        bad = non_finite(data)
        if bad:
            problems.append("not a finite number at " + bad)
        ends = sum(1 for line in data.get("log", []) if line.startswith(END_LINE))
        complete = any(o.get("path", "").endswith("/LC_PopUp") and o.get("active") for o in data.get("objects", []))
        per_run = []
        for line in data.get("log", []):
            if line == START_LINE:
                per_run.append(0)
            elif line.startswith(END_LINE) and per_run:
                per_run[-1] += 1
        if any(n > 1 for n in per_run):
            problems.append(f"a run of the level ended more than once: {per_run}")
        if mode == "autopilot" and (ends != 1 or not complete):
            problems.append(f"autopilot run ended {ends} times, complete={complete}")
    except (OSError, ValueError) as e:
        problems.append(f"no readable dump: {e}")
    return {"level": level, "seed": seed, "mode": mode, "seconds": round(took, 1), "ends": ends,
            "complete": complete, "problems": problems, "command": " ".join(cmd)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", default=str(ROOT / "build-sanitize" / "src" / "app" / "boatgame"))
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=320)
    parser.add_argument("--levels", nargs="*", default=None)
    parser.add_argument("--modes", nargs="*", default=["autopilot", "random"])
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    env_asan = os.environ.get("ASAN_OPTIONS", "")
    if "detect_leaks" not in env_asan:
        os.environ["ASAN_OPTIONS"] = (env_asan + ":detect_leaks=1").strip(":")
    os.environ.setdefault("LSAN_OPTIONS", f"suppressions={ROOT}/sanitize/lsan-suppressions.txt:print_suppressions=0")
    os.environ.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    work = args.work or tempfile.mkdtemp(prefix="soak-")
    jobs = [(lvl, s, m) for lvl in (args.levels or levels()) for s in range(args.first_seed, args.first_seed + args.seeds)
            for m in args.modes]
    started = time.monotonic()
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(one, args.game, lvl, s, m, args.seconds, work) for lvl, s, m in jobs]
        for f in concurrent.futures.as_completed(futures):
            r = f.result()
            results.append(r)
            if r["problems"]:
                print(f"FAIL {r['level']} {r['mode']} seed {r['seed']}: {'; '.join(r['problems'])}\n  {r['command']}",
                      file=sys.stderr)
    failed = [r for r in results if r["problems"]]
    by_mode = {}
    for r in results:
        m = by_mode.setdefault(r["mode"], {"runs": 0, "ended": 0, "complete": 0})
        m["runs"] += 1
        m["ended"] += 1 if r["ends"] == 1 else 0
        m["complete"] += 1 if r["complete"] else 0
    print(f"soak: {len(results)} runs over {len(set(r['level'] for r in results))} levels, {len(failed)} failed, "
          f"{time.monotonic() - started:.0f} s; {json.dumps(by_mode)}; runs kept in {work}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
