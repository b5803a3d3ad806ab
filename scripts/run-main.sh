#!/usr/bin/env bash
# Builds everything and runs the main job: kelvane plays the example macro, which opens the
# shipped bracket and saves a picture of its isometric view.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The build writes the example bracket and copies the example macros into build/bin/examples/;
# the macro names its files relative to that folder.
cd build/bin/examples
../kelvane run view-picture.kvb "$@"
echo "kelvane: the bracket's isometric view is in build/bin/examples/bracket.jpg"
