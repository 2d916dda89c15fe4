#!/usr/bin/env python3
"""Runs tools/make_scenes.py into a temporary folder and compares every file it writes with the checked-in
one; fails with the list of stale or missing files and the command that brings them up to date."""
import filecmp, os, subprocess, sys, tempfile


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    with tempfile.TemporaryDirectory() as out:
        try:
            run = subprocess.run([sys.executable, os.path.join(root, "tools", "make_scenes.py"), "--out", out],
                                 capture_output=True, text=True)
        except OSError as e:
            print(f"cannot run tools/make_scenes.py: {e.strerror}", file=sys.stderr)
            return 1
        if run.returncode != 0:
            print(f"tools/make_scenes.py failed (exit {run.returncode}):\n{run.stdout}{run.stderr}", file=sys.stderr)
            return 1
        written, stale = [], []
        for folder, _, files in os.walk(out):
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), out)
                written.append(rel)
                mine = os.path.join(root, rel)
                if not os.path.isfile(mine):
                    stale.append(f"{rel} (not checked in)")
                else:
                    try:
                        same = filecmp.cmp(os.path.join(out, rel), mine, shallow=False)
                    except OSError as e:
                        stale.append(f"{rel} (cannot be read: {e.strerror})")
                        continue
                    if not same:
                        stale.append(rel)
        if not written:
            print("tools/make_scenes.py wrote no files", file=sys.stderr)
            return 1
        if stale:
            print("Generated files differ from what the generator writes now:", file=sys.stderr)
            for rel in sorted(stale):
                print(f"  {rel}", file=sys.stderr)
            print("Run: python3 tools/make_scenes.py   and commit the files it writes.", file=sys.stderr)
            return 1
        print(f"{len(written)} generated files up to date")
        return 0


if __name__ == "__main__":
    sys.exit(main())
