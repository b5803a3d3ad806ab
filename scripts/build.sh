#!/usr/bin/env bash
# Configures (once) and builds into build/: the named targets (e.g. `suite`, what the main job
# needs), or everything, tests and benchmarks included.
#
# Debug information (KV_DEBUG_INFO in CMakeLists.txt) costs a fifth to a third of the compile time
# and most of the link time. CI builds without it. So does the main job (`build.sh suite`) in a
# folder it configures itself: a user who only wants to run the suite does not pay for it. Building
# everything (the tests) in such a folder turns it on first, so a developer's test build carries
# it: what the main job built is compiled once more. A folder configured by hand keeps its setting.
# CI's build also fails on any compiler warning (KV_WARNINGS_AS_ERRORS).
set -euo pipefail
cd "$(dirname "$0")/.."
marker=build/kv-main-job-build
if [ ! -f build/build.ninja ]; then
  options=()
  if [ "${CI:-}" = true ]; then
    options+=(-DKV_DEBUG_INFO=OFF -DKV_WARNINGS_AS_ERRORS=ON)
  elif [ "$*" = suite ]; then
    options+=(-DKV_DEBUG_INFO=OFF)
    mkdir -p build
    echo "configured by scripts/build.sh for the main job, without debug information" >"$marker"
  fi
  cmake -S . -B build -G Ninja "${options[@]}"
elif [ $# -eq 0 ] && [ -f "$marker" ] && [ "${CI:-}" != true ]; then
  echo "build: the main job built without debug information; compiling with it for the tests"
  cmake -S . -B build -DKV_DEBUG_INFO=ON >/dev/null
  rm -f "$marker"
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j "$(nproc)" "${targets[@]}"
