#!/usr/bin/env python3
"""Writes every generated scene and prefab (assets/scenes, assets/prefabs) from the tables in tools/scenegen/.

Run it after changing a table and commit the files it writes; a test fails while a checked-in file differs
from what this writes. --out writes the tree somewhere else (the test writes into a temporary folder)."""
import argparse, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen import prefabs, levels, menu, upgrade, radar, settings  # noqa: E402

MODULES = [
    prefabs,
    levels,
    menu,
    upgrade,
    radar,
    settings,
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."),
                        help="output root (default: the repository)")
    args = parser.parse_args()
    try:
        for module in MODULES:
            module.write_all(args.out)
    except OSError as e:
        sys.exit(f"make_scenes: cannot write {e.filename or args.out}: {e.strerror}")
    except AssertionError as e:  # a table that breaks a level's rules: the message names the level and the rule
        sys.exit(f"make_scenes: {e}")


if __name__ == "__main__":
    main()
