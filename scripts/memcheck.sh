#!/usr/bin/env bash
# Runs the platform's test programs under valgrind: any leak or memory error fails the run.
# The wide-vector string routines are turned off: valgrind misreads their over-wide loads as invalid
# reads.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for t in build/tests/platform_*_tests; do
  [ -x "$t" ] || continue
  echo "memcheck: $t"
  GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-AVX512F,-EVEX valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    "$t" --gtest_brief=1 >"$log" 2>&1 || { status=1; cat "$log"; }
done
exit $status
