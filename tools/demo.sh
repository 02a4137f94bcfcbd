#!/usr/bin/env bash
# Builds morvik-emu and plays the demonstration (or the scenario given), and
# writes its report to the build folder's demo-report/index.html.
#   tools/demo.sh [SCENARIO] [--device DIR] [--profile NAME] [--quiet]
# Environment: MORVIK_BUILD_DIR (default: build).
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MORVIK_BUILD_DIR:-$source_dir/build}

bash "$source_dir/tools/setup.sh"
cmake -S "$source_dir" -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target morvik-emu
exec "$build_dir/morvik-emu" run --report "$build_dir/demo-report" "$@"
