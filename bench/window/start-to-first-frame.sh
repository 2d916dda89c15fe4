#!/usr/bin/env bash
# Start to first frame in a real window, and the frame rate of windowed play, measured side by side:
# every round runs each program once, in a rotating order, under one X server (Xvfb unless DISPLAY is set).
#
#   bench/window/start-to-first-frame.sh [-n ROUNDS] [-f FRAMES] [-s WxH] [-c] NAME=PROGRAM...
#
# A PROGRAM named *boatgame* runs as `PROGRAM --frames 1` (and `--frames FRAMES` for the frame rate, from
# the difference of the two) at the window size WxH (default 1280x720, also the Xvfb screen's); any other
# program runs as it is (bench_minimal_window, the yardstick).
# -c gives every run a fresh data folder (a first start: nothing cached); without it each program keeps its
# folder across rounds, as a player's game does across starts. Each time is the whole run, start-up and shut-down included. Prints the median and the fastest run of
# each, and each median over the first program's.
#   e.g. bench/window/start-to-first-frame.sh -n 15 -f 300 minimal=build/bench/window/bench_minimal_window \
#        before=/tmp/before/bin/boatgame after=build/src/app/boatgame
set -euo pipefail

rounds=10
frames=0
size=1280x720
cold=0
while getopts "n:f:s:c" opt; do
    case $opt in
    n) rounds=$OPTARG ;;
    f) frames=$OPTARG ;;
    s) size=$OPTARG ;;
    c) cold=1 ;;
    *) echo "usage: $0 [-n ROUNDS] [-f FRAMES] [-s WxH] [-c] NAME=PROGRAM..." >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n ROUNDS] [-f FRAMES] [-s WxH] [-c] NAME=PROGRAM..." >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "$0: no DISPLAY and no xvfb-run" >&2; exit 2; }
    exec xvfb-run -a -s "-screen 0 ${size}x24" "$0" -n "$rounds" -f "$frames" -s "$size" $([ $cold = 1 ] && echo -c) "$@"
fi
unset SDL_VIDEODRIVER

names=() programs=()
for a in "$@"; do
    names+=("${a%%=*}")
    programs+=("${a#*=}")
    [ -x "${a#*=}" ] || { echo "$0: ${a#*=} is not a program" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds one run takes; fails the bench if the program fails.
run() {
    local program=$1 frames=$2 data=$3 start end
    start=$(date +%s.%N)
    case $program in
    *boatgame*) "$program" --frames "$frames" --size "$size" --data-dir "$data" >/dev/null 2>"$work/err" ;;
    *) "$program" >/dev/null 2>"$work/err" ;;
    esac || { echo "$0: $program failed:" >&2; cat "$work/err" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f\n", b - a}'
}

count=${#programs[@]}
for ((r = 0; r < rounds; ++r)); do
    for ((k = 0; k < count; ++k)); do
        i=$(((r + k) % count))
        data="$work/data-$i"
        [ $cold = 1 ] && rm -rf "$data"
        run "${programs[$i]}" 1 "$data" >>"$work/first-$i"
        if [ "$frames" -gt 1 ] && [[ ${programs[$i]} == *boatgame* ]]; then
            run "${programs[$i]}" "$frames" "$data" >>"$work/many-$i"
        fi
    done
done

median() { sort -g "$1" | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
fastest() { sort -g "$1" | head -1; }

base=$(median "$work/first-0")
printf "start to first frame, %d rounds (whole run, seconds%s)\n" "$rounds" "$([ $cold = 1 ] && echo ', every run a first start')"
printf "%-12s %8s %8s %8s\n" name median fastest ratio
for ((i = 0; i < count; ++i)); do
    m=$(median "$work/first-$i")
    printf "%-12s %8.3f %8.3f %8.2f\n" "${names[$i]}" "$m" "$(fastest "$work/first-$i")" "$(awk -v m="$m" -v b="$base" 'BEGIN {print m / b}')"
done
if [ "$frames" -gt 1 ]; then
    printf "\nframes a second over %d frames of windowed play at %s (median run less the one-frame run)\n" "$frames" "$size"
    for ((i = 0; i < count; ++i)); do
        [ -f "$work/many-$i" ] || continue
        m=$(median "$work/many-$i")
        printf "%-12s %8.1f\n" "${names[$i]}" "$(awk -v n="$frames" -v m="$m" -v o="$(median "$work/first-$i")" 'BEGIN {print (n - 1) / (m - o)}')"
    done
fi
