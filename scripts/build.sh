#!/usr/bin/env bash
# Configures (once) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# CI builds without debug information (see KV_DEBUG_INFO in CMakeLists.txt).
options=()
[ "${CI:-}" = true ] && options+=(-DKV_DEBUG_INFO=OFF)
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja "${options[@]}"
cmake --build build -j "$(nproc)"
