#!/usr/bin/env bash
# Builds everything and runs all tests.
#   tools/test.sh [BUILD_DIR]        default BUILD_DIR: build
# Environment: MORVIK_SANITIZE=ON builds with AddressSanitizer and
# UndefinedBehaviorSanitizer; MORVIK_TEST_JOBS sets how many tests run at once
# (default: the number of cores).
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$source_dir/build}
sanitize=${MORVIK_SANITIZE:-OFF}
jobs=${MORVIK_TEST_JOBS:-$(nproc)}

bash "$source_dir/tools/setup.sh"
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DMORVIK_SANITIZE="$sanitize"
cmake --build "$build_dir"
ctest --test-dir "$build_dir" -j"$jobs" --output-on-failure
