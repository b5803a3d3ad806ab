#!/usr/bin/env bash
# Builds everything and runs the main job: the host program on a shipped example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The shipped example is written by the build into build/bin/examples/.
exec build/bin/kelvane info build/bin/examples/bracket.kvlprt "$@"
