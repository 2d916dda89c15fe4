#!/usr/bin/env python3
"""Kills the game at random moments of runs that earn, buy and unlock, and checks that the settings store keeps
every committed write and stays readable.

Each worker keeps one data folder across its runs, so progress piles up the way a player's does. A run starts with
--store-trace; the trace lists every write before it is tried and "done" once the file holds it. After the kill the
store must hold exactly what the finished writes left, or that plus the one write (or batch of writes) that was in
flight: all of it or none of it. Every run's log must be free of store complaints (an unreadable file set aside).

    python3 tools/killtest.py --game build/src/app/boatgame --kills 1000 --jobs 8
"""

import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def unescape(text):
    return text.replace("%0D", "\r").replace("%0A", "\n").replace("%09", "\t").replace("%25", "%")


def read_trace(path):
    """Returns (finished blocks, the unfinished block or None); each block a list of (op, key, value)."""
    finished, current = [], None
    if not path.exists():
        return finished, None
    for line in path.read_text(encoding="utf-8", errors="replace").split("\n"):
        if line == "begin":
            current = []
        elif line == "done":
            if current is not None:
                finished.append(current)
            current = None
        elif line == "fail":
            current = None
        elif line.startswith("set\t") and current is not None:
            parts = line.split("\t")
            if len(parts) == 3:
                current.append(("set", unescape(parts[1]), unescape(parts[2])))
            else:
                current = None  # a torn line: the kill came mid-write, before the commit
        elif line.startswith("del\t") and current is not None:
            current.append(("del", unescape(line[4:]), None))
        elif line:
            current = None
    return finished, current


def apply(values, block):
    out = dict(values)
    for op, key, value in block:
        if op == "set":
            out[key] = value
        else:
            out.pop(key, None)
    return out


def read_store(folder):
    """The store as the game's next start would find it: a copy opened read-write, so a hot journal rolls back."""
    db = folder / "settings.db"
    if not db.exists():
        return {}
    with tempfile.TemporaryDirectory() as tmp:
        for suffix in ("", "-journal", "-wal", "-shm"):
            src = Path(str(db) + suffix)
            if src.exists():
                shutil.copy2(src, Path(tmp) / ("settings.db" + suffix))
        con = sqlite3.connect(Path(tmp) / "settings.db")
        try:
            check = con.execute("PRAGMA quick_check").fetchone()[0]
            if check != "ok":
                raise RuntimeError("store check failed: " + check)
            # A kill before the table was made leaves an empty file, which the game takes for a new store.
            if not con.execute("SELECT 1 FROM sqlite_master WHERE name = 'settings'").fetchone():
                return {}
            rows = con.execute("SELECT key, value FROM settings").fetchall()
        finally:
            con.close()
    return {k: str(v) for k, v in rows}


def boat_prices():
    """The boat-selection screen's prices, from its scene; empty when there is no such screen."""
    path = ROOT / "assets" / "scenes" / "Upgrade.json"
    if not path.exists():
        return []
    found = []

    def walk(node):
        for comp in node.get("components", []):
            if "TrainCost" in comp:
                found.append(comp["TrainCost"])
        for child in node.get("children", []):
            walk(child)

    for node in json.loads(path.read_text()).get("objects", []):
        walk(node)
    return found[0] if found else []


def wealth(values, prices):
    """Coins plus what the owned boats cost: a purchase keeps it, earning raises it, nothing may lower it."""
    coins = int(values.get("totalCoins", "0") or 0)
    owned = values.get("TRAINS", "").split("#")
    return coins + sum(p for p, o in zip(prices, owned) if o == "1")


def scenarios():
    """Runs that earn, buy and unlock, as argument lists; the buying runs need the boat-selection scene."""
    runs = [["--scene", f"Level{n}", "--autopilot", "--seconds", "320"] for n in (1, 1, 2)]
    scenes = ROOT / "assets" / "scenes"
    runs = [r for r in runs if (scenes / (r[1] + ".json")).exists()]
    if (scenes / "Upgrade.json").exists():
        runs.append(["--scene", "Upgrade", "--script", "BUY"])
        runs.append(["--scene", "Upgrade", "--ads", "test", "--script", "PROMO"])
    return runs


def buy_script(rng):
    steps, t = [], 0.5
    for _ in range(rng.randint(1, 4)):
        t += 0.4
        steps.append({"at": round(t, 2), "click": "BTN_RIGHT_ARROW"})
    t += 0.6
    steps.append({"at": round(t, 2), "click": "BTN_BUY"})
    t += 0.6
    steps.append({"at": round(t, 2), "quit": True})
    return steps


def promo_script(rng):
    # Free coins, the share offer (coins and every level), and rewarded videos towards boat 1.
    names = ["youtubeBTN", "BTN_Offer", "ShareFB", "WatchAd", "WatchAd", "WatchAd"]
    steps, t = [], 0.5
    for name in rng.sample(names, rng.randint(1, len(names))):
        t += 1.5 if name == "WatchAd" else 0.4
        steps.append({"at": round(t, 2), "click": name})
    steps.append({"at": round(t + 0.6, 2), "quit": True})
    return steps


class Worker:
    def __init__(self, index, args, counter, lock, failures):
        self.index = index
        self.args = args
        self.counter = counter
        self.lock = lock
        self.failures = failures
        self.folder = Path(args.work) / f"data{index}"
        self.folder.mkdir(parents=True, exist_ok=True)
        self.rng = random.Random(args.seed * 1000 + index)
        self.durations = {}
        self.runs = scenarios()
        self.prices = boat_prices()

    def take(self):
        with self.lock:
            if self.counter[0] >= self.args.kills or (self.failures and not self.args.keep_going):
                return False
            self.counter[0] += 1
            return True

    def fail(self, text):
        with self.lock:
            self.failures.append(f"worker {self.index}: {text}")
            print(self.failures[-1], file=sys.stderr)

    def run(self):
        while self.take():
            self.one()

    def one(self):
        argv = list(self.rng.choice(self.runs))
        if "--script" in argv:
            kind = argv[argv.index("--script") + 1]
            script = self.folder / "script.json"
            steps = buy_script(self.rng) if kind == "BUY" else promo_script(self.rng)
            script.write_text(json.dumps(steps))
            argv[argv.index("--script") + 1] = str(script)
        key = " ".join(a for a in argv if not a.endswith("script.json"))
        trace = self.folder / "trace.txt"
        trace.unlink(missing_ok=True)
        before = read_store(self.folder)
        log = self.folder / "run.log"
        cmd = [self.args.game, "--headless", "--data-dir", str(self.folder), "--seed", str(self.rng.randrange(1 << 30)),
               "--store-trace", str(trace), "--log", str(log)] + argv
        # Kill anywhere from the start-up to just past a typical run's end.
        delay = self.rng.uniform(0.0, self.durations.get(key, 1.0) * 1.1)
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            proc.wait(timeout=delay)
            killed = False
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            killed = True
            with self.lock:
                self.counter[1] += 1
        err = proc.stderr.read()
        if not killed:
            self.durations[key] = time.monotonic() - start
            # A button the random script presses may be hidden by what earlier runs did (a boat already bought).
            benign = proc.returncode == 2 and "no active button of that name" in err
            if proc.returncode != 0 and not benign:
                self.fail(f"{' '.join(cmd)} ended with {proc.returncode}: {err[-400:]}")
                return
        complaints = [line for line in err.splitlines() if "Settings store:" in line]
        if complaints:
            self.fail(f"store complaint in {key}: {complaints[0]}")
            return
        finished, pending = read_trace(trace)
        committed = before
        for block in finished:
            committed = apply(committed, block)
        try:
            after = read_store(self.folder)
        except Exception as e:  # the store a killed run left must open
            self.fail(f"unreadable store after a kill in {key}: {e}")
            return
        allowed = [committed]
        if pending:
            allowed.append(apply(committed, pending))
        if after not in allowed:
            lost = {k: (committed.get(k), after.get(k)) for k in set(committed) | set(after) if committed.get(k) != after.get(k)}
            self.fail(f"after a kill in {key} at {delay:.3f}s the store differs from its committed writes: {lost}")
        elif wealth(after, self.prices) < wealth(before, self.prices):
            self.fail(f"after a kill in {key} at {delay:.3f}s coins and boats are worth less than before: "
                      f"{before.get('totalCoins')} coins, {before.get('TRAINS')} -> {after.get('totalCoins')}, {after.get('TRAINS')}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", default=str(ROOT / "build" / "src" / "app" / "boatgame"))
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default=None, help="folder for the data folders (default: a temporary one)")
    parser.add_argument("--keep-going", action="store_true")
    args = parser.parse_args()
    tmp = None
    if args.work is None:
        tmp = tempfile.TemporaryDirectory(prefix="killtest-")
        args.work = tmp.name
    counter, lock, failures = [0, 0], threading.Lock(), []
    workers = [Worker(i, args, counter, lock, failures) for i in range(args.jobs)]
    started = time.monotonic()
    threads = [threading.Thread(target=w.run) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    stores = [read_store(w.folder) for w in workers]
    coins = [int(s.get("totalCoins", "0")) for s in stores]
    owned = [s.get("TRAINS", "").count("1") for s in stores]
    print(f"killtest: {counter[0]} runs ({counter[1]} killed), {len(failures)} failures, {time.monotonic() - started:.0f} s; "
          f"coins per folder {coins}, boats owned {owned}, scenarios {[r[1] for r in workers[0].runs]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
