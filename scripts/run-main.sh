#!/usr/bin/env bash
# Builds what the main job needs (the host, the suite and the example documents; no tests or
# benchmarks) and runs it: kelvane plays the example macro, which loads the suite from the
# installation folder, compares the shipped bracket with its second version by features, by
# geometry and as documents, and writes the three comparison reports.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
start=$SECONDS
bash scripts/build.sh suite
echo "kelvane: the host, the suite and the examples built in $((SECONDS - start)) s"
# The build writes the example parts and copies the example macros into build/bin/examples/;
# the macro names its files relative to that folder.
cd build/bin/examples
../kelvane run compare-bracket.kvb "$@"
echo "kelvane: the feature comparison report is in build/bin/examples/reports/bracket-features/"
echo "kelvane: the geometry comparison report is in build/bin/examples/reports/bracket-geometry/"
echo "kelvane: the document comparison report is in build/bin/examples/reports/bracket-documents/"
