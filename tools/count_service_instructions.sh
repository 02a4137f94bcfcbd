#!/usr/bin/env bash
# Counts the instructions of the service's own code (service/ and config/,
# apart from the stand-in's) for an idle 100 ms tick and for one button press,
# with callgrind, on the benchmark binary of a build folder:
#   tools/count_service_instructions.sh [BUILD_DIR]
# Each figure is the difference of two runs divided by what differs between
# them, so the start-up drops out.
set -euo pipefail
build=${1:-build}
bench="$build/morvik-bench"
[[ -x "$bench" ]] || { echo "no $bench: build with -DMORVIK_BENCH=ON first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions in functions whose source lies in the product folders.
product_instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$out/run.out" "$bench" --benchmark_filter="$1" >/dev/null 2>&1
  callgrind_annotate --inclusive=no --auto=no --threshold=100 "$out/run.out" 2>/dev/null |
    awk '/[ \/](service|config)\/[A-Za-z]/ { gsub(",", "", $1); sum += $1 } END { printf "%d\n", sum }'
}

startup=$(product_instructions 'BM_ServiceIdle/0/')
idle=$(product_instructions 'BM_ServiceIdle/10000/')
press=$(product_instructions 'BM_ServicePress/1000/')
per_tick=$(( (idle - startup) / 10000 ))
# Each press spans two ticks of the main timer.
per_press=$(( (press - startup) / 1000 - 2 * per_tick ))
echo "service's own instructions per idle tick:  $per_tick (goal: under 2000)"
echo "service's own instructions per button press (WM_HOTKEY to its action): $per_press"
