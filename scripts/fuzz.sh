#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, then runs each for SECONDS (default 60), at most KV_FUZZ_JOBS (default 4) at a
# time, with a memory and a per-input time limit. Names after SECONDS pick the targets (default all).
# Inputs the fuzzer finds stay in build-fuzz/fuzz-corpus/<target>; a fault's input is written to
# build-fuzz/fuzz-faults/<target>/ and its report to build-fuzz/fuzz-logs/<target>.log.
# Exits non-zero when any target crashed, leaked, hung, ran out of memory or had a sanitizer report.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${KV_FUZZ_JOBS:-4}
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build build-fuzz -j4 --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

run() {
  local t=$1 program=build-fuzz/fuzz/fuzz_$1
  local work=build-fuzz/fuzz-corpus/$t faults=build-fuzz/fuzz-faults/$t log=build-fuzz/fuzz-logs/$t.log
  mkdir -p "$work" "$faults" "$(dirname "$log")"
  local inputs=("$work" fuzz/corpus/"$t")
  [ -d fuzz/regressions/"$t" ] && inputs+=(fuzz/regressions/"$t")
  local status=0
  "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$faults/" "${inputs[@]}" >"$log" 2>&1 || status=$?
  local runs cov
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $t ok, ${runs:-?} runs, ${cov:-no coverage line}"
  else
    echo "fuzz: $t FAILED (exit $status), ${runs:-?} runs, ${cov:-no coverage line}; see $log and $faults/"
    grep -E 'ERROR:|SUMMARY:|kvfuzz:|runtime error' "$log" | head -5 | sed 's/^/  /'
  fi
  return "$status"
}

failed=0
pids=()
for t in "${targets[@]}"; do
  if [ ! -x build-fuzz/fuzz/fuzz_"$t" ]; then
    echo "fuzz: no target $t"
    failed=1
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=1; done
  run "$t" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
wait || failed=1
exit "$failed"
