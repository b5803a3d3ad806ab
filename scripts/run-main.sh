#!/usr/bin/env bash
# Builds everything and runs the main job: kelvane plays the example macro, which loads the suite
# from the installation folder, compares the shipped bracket with its second version feature by
# feature and by geometry, and writes the two comparison reports.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The build writes the example parts and copies the example macros into build/bin/examples/;
# the macro names its files relative to that folder.
cd build/bin/examples
../kelvane run compare-bracket.kvb "$@"
echo "kelvane: the feature comparison report is in build/bin/examples/reports/bracket-features/"
echo "kelvane: the geometry comparison report is in build/bin/examples/reports/bracket-geometry/"
echo "kelvane: the document comparison report is in build/bin/examples/reports/bracket-documents/"
