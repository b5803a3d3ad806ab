#!/usr/bin/env bash
# Builds the bad-input test programs with AddressSanitizer in build-asan/ and runs them, then
# replays every fuzz target (fuzz/) once over its corpus and its regressions.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(platform_win32_tests framework_package_tests host_files_bad_input_test pageframework_page_handler_tests)
[ -f thickness/CMakeLists.txt ] && targets+=(thickness_tests)
# The feature wrappers on missing definitions, missing other records and refused selection access.
[ -f featurewrappers/CMakeLists.txt ] && targets+=(featurewrappers_tests)
# The tools' test programs that run clean under the sanitizer (Bend Sequence's end-to-end cases
# play macros in the build's kelvane, which is built here with them).
for t in bomdiff filterpick notereplace shapeaudit shapediff bendorder mirroraudit docsdiff featurebrush; do
  if [ -f tools/$t/CMakeLists.txt ]; then targets+=("${t}_tests"); fi
done
[ -f tools/shapeaudit/checklib/CMakeLists.txt ] && targets+=(shapeaudit_checklib_tests)
# The report folders' file-system cases (links in and around reports, pages that cannot be
# written, index files over the listing's cap), each program with the filter of those cases.
filtered=("pageframework_report_tests:ReportWriter.*" "reportdesk_tests:RepositoryMgrTest.*")
# The Compare Features result pane: its tree nodes and a silent or shown run's pane outlive neither
# the pane, its window nor its comparison (the whole program, clean too, costs ten times as much).
filtered+=("featurecompare_tests:FeatureComparePane.*")
# Wall thickness but its tube bundle (three resolutions of 80 long tubes, a third of the program's
# time under the sanitizer); the thickness programs cover the mesher's splits of long faces.
[ -f tools/wallgauge/CMakeLists.txt ] && filtered+=("wallgauge_tests:-TubeBundleRun.*")
for f in "${filtered[@]}"; do targets+=("${f%%:*}"); done
# The geometry kernel keeps some allocations for the life of the process: only our own leaks count.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
[ ${#targets[@]} -eq 0 ] && exit 0
options=(-DKV_SANITIZE=address)
# CI's options as the plain build takes them: the host stand-in, compiled there as here, then comes
# from the compiler cache instead of being compiled again.
[ "${CI:-}" = true ] && options+=(-DKV_DEBUG_INFO=OFF -DKV_WARNINGS_AS_ERRORS=ON)
[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja "${options[@]}" >/dev/null
helpers=(fuzz_targets)
[ -f tools/bendorder/CMakeLists.txt ] && helpers+=(kelvane)
cmake --build build-asan -j "$(nproc)" --target "${targets[@]}" "${helpers[@]}"
for t in "${targets[@]}"; do
  filter='*'
  for f in "${filtered[@]}"; do [ "${f%%:*}" = "$t" ] && filter="${f#*:}"; done
  echo "asan: $t ($filter)"
  build-asan/tests/"$t" --gtest_brief=1 --gtest_filter="$filter"
done
for dir in fuzz/corpus/*/; do
  t=$(basename "$dir")
  inputs=("$dir")
  [ -d fuzz/regressions/"$t" ] && inputs+=(fuzz/regressions/"$t")
  echo "asan: fuzz_$t"
  if ! out=$(build-asan/fuzz/fuzz_"$t" "${inputs[@]}" 2>&1); then
    echo "$out"
    exit 1
  fi
done
