#!/usr/bin/env python3
"""Plays every level with the autopilot with the first boat on several seeds, side by side, and prints what came of each run.

    python3 tools/autopilot_table.py [--build build] [--seeds 0-4] [--levels 3,8] [-j 6]

Each run is `boatgame --headless --scene LevelN --autopilot --seconds 320 --dump`; the table shows
"ok" (the level-complete line) with the countdown's time left, "hit" (something solid touched, with where the boat
was), "time" (the countdown ran out) or "?" (neither), and the catch line at the end.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile


def parse_range(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def play(game, data, level, seed, boat, seconds, workdir):
    dump = os.path.join(workdir, f"{level}_s{seed}_b{boat}.json")
    cmd = [game, "--headless", "--scene", level, "--autopilot", "--seconds", str(seconds), "--seed", str(seed),
           "--dump", dump]
    if data:
        cmd += ["--data-dir", os.path.join(workdir, f"data_{level}_{seed}_{boat}")]
    try:
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900, check=False)
    except subprocess.TimeoutExpired:
        return "hung", ""
    try:
        with open(dump, encoding="utf-8") as f:
            d = json.load(f)
    except (OSError, ValueError) as e:
        return "no dump", str(e)
    log = [l for l in d.get("log", []) if isinstance(l, str)]
    catch = ""
    left = ""
    for o in d.get("objects", []):
        if o.get("path", "").endswith("star_text") and isinstance(o.get("text"), str):
            catch = o["text"].strip()
        if o.get("path", "").endswith("Time_text") and isinstance(o.get("text"), str):
            m = re.search(r"(\d+):(\d+)", o["text"])
            if m:
                left = f"{int(m.group(1)) * 60 + int(m.group(2))}s left"
    where = ""
    for o in d.get("objects", []):
        if o.get("tag") == "Player" and o.get("active"):
            p = o.get("position", [0, 0, 0])
            where = f"({p[0]:.0f},{p[2]:.0f})"
            break
    t = d.get("game_time", 0.0)
    if any("LevelComplete Here" in l for l in log):
        return f"ok {left}", catch
    if any("Hit Something" in l for l in log):
        return f"hit {t:.0f}s {where}", catch
    if any("Timer OFF" in l for l in log):
        return f"time {where}", catch
    return f"? {t:.0f}s {where}", catch


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--seeds", default="0-4")
    ap.add_argument("--levels", default="")
    ap.add_argument("--seconds", type=int, default=320)
    ap.add_argument("-j", type=int, default=6)
    ap.add_argument("--keep", default="", help="folder to keep the dumps in")
    a = ap.parse_args()
    game = os.path.join(a.build, "src", "app", "boatgame")
    if not os.path.exists(game):
        sys.exit(f"no game at {game}: build first")
    scenes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")
    levels = sorted((f[:-5] for f in os.listdir(scenes) if re.fullmatch(r"Level\d+\.json", f)), key=lambda s: int(s[5:]))
    if a.levels:
        wanted = set(parse_range(a.levels))
        levels = [l for l in levels if int(l[5:]) in wanted]
    seeds = parse_range(a.seeds)
    workdir = a.keep or tempfile.mkdtemp(prefix="autopilot_table_")
    os.makedirs(workdir, exist_ok=True)
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.j) as pool:
        jobs = {pool.submit(play, game, True, l, s, 0, a.seconds, workdir): (l, s) for l in levels for s in seeds}
        for job in concurrent.futures.as_completed(jobs):
            results[jobs[job]] = job.result()
    width = 26
    print("level    " + "".join(f"seed {s}".ljust(width) for s in seeds))
    done = 0
    for l in levels:
        row = l.ljust(9)
        for s in seeds:
            outcome, catch = results[(l, s)]
            done += outcome.startswith("ok")
            row += f"{outcome} {catch}".ljust(width)
        print(row)
    print(f"{done}/{len(levels) * len(seeds)} complete (boat 0); dumps in {workdir}")


if __name__ == "__main__":
    main()
