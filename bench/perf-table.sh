#!/usr/bin/env bash
# The README's performance table: start to first frame in a window, peak memory of a windowed Level1 run with
# the autopilot, and for every level a fixed step, an undrawn frame and a drawn frame (1280x720 offscreen)
# with its draw calls and triangles. Prints Markdown. Needs a built tree, xvfb-run and /usr/bin/time.
#   bench/perf-table.sh [BUILD_DIR] [REPETITIONS]     (default: build, 3); BENCH_FILTER=Level1/ for some levels only
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
reps=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
game="$build/src/app/boatgame"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Start to first frame, beside the smallest SDL+GL window program as a yardstick (rounds interleaved).
"$here/window/start-to-first-frame.sh" -n 7 minimal="$build/bench/window/bench_minimal_window" boatgame="$game" >"$work/start.txt"
start=$(awk '$1 == "boatgame" {print $2}' "$work/start.txt")
minimal=$(awk '$1 == "minimal" {print $2}' "$work/start.txt")

# Peak memory of 20 s of Level1 in a window, played by the autopilot.
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -v -o "$work/time.txt" \
    "$game" --data-dir "$work/data" --scene Level1 --autopilot --seconds 20 >/dev/null 2>"$work/run.err" \
    || { cat "$work/run.err" >&2; exit 1; }
rss=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")

# Every level's step and frames, interleaved, the median of the repetitions.
"$build/bench/level/bench_level_play" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_filter="${BENCH_FILTER:-.}" --benchmark_min_time=0.3 --benchmark_format=json --benchmark_out="$work/levels.json" >/dev/null 2>"$work/bench.err" \
    || { cat "$work/bench.err" >&2; exit 1; }

python3 - "$work/levels.json" "$start" "$minimal" "$rss" "$reps" <<'PY'
import json, re, sys
doc = json.load(open(sys.argv[1]))
start, minimal, rss, reps = sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
rows = {}
# The medians of the repetitions; with one repetition there are none, and the runs themselves count.
aggregated = any(b.get("aggregate_name") == "median" for b in doc["benchmarks"])
for b in doc["benchmarks"]:
    if (b.get("aggregate_name") != "median") if aggregated else b.get("run_type") != "iteration":
        continue
    level, what = re.match(r"Level(\d+)/(\w+)", b["run_name"]).groups()
    r = rows.setdefault(int(level), {})
    r[what] = b["real_time"] if what == "FrameDrawn" else b["cpu_time"]
    for counter in ("draws", "tris"):
        if counter in b:
            r[counter] = b[counter]
print(f"Start to first frame in a window (Xvfb, 1280x720): {float(start):.2f} s "
      f"(the smallest SDL window with a GL context: {float(minimal):.2f} s). "
      f"Peak memory of 20 s of Level1 in a window with the autopilot: {rss / 1024:.0f} MB.\n")
print("| level | fixed step (µs) | frame, undrawn (µs) | frame, drawn 1280x720 (ms) | draw calls | triangles |")
print("|---|---:|---:|---:|---:|---:|")
for level in sorted(rows):
    r = rows[level]
    print(f"| Level{level} | {r.get('FixedStep', 0):.1f} | {r.get('FrameUndrawn', 0):.1f} | {r.get('FrameDrawn', 0):.1f} "
          f"| {r.get('draws', 0):.0f} | {r.get('tris', 0) / 1000:.1f}k |")
print(f"\nMedians of {reps} interleaved repetitions; drawn frames on Mesa's llvmpipe (no GPU), wall time with glFinish.")
PY
