#!/usr/bin/env bash
# Builds everything and runs every test. Extra arguments go to ctest (e.g. -L platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
