#!/usr/bin/env bash
# Builds everything and runs the main job: the host program on a shipped example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/bin/kelvane ]; then
  exec build/bin/kelvane "$@"
fi
echo "The host program 'kelvane' is not built yet: the platform layer is in place and tested"
echo "(run scripts/run-tests.sh); the main job starts with the host program."
