#!/usr/bin/env bash
# Configures (once) and builds into build/: the named targets (e.g. `suite`, what the main job
# needs), or everything, tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
# CI builds without debug information (see KV_DEBUG_INFO in CMakeLists.txt).
options=()
[ "${CI:-}" = true ] && options+=(-DKV_DEBUG_INFO=OFF)
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja "${options[@]}"
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j "$(nproc)" "${targets[@]}"
