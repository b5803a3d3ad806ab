#!/usr/bin/env bash
# Builds the bad-input test programs with AddressSanitizer in build-asan/ and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(platform_win32_tests framework_package_tests host_files_bad_input_test pageframework_page_handler_tests)
[ -f thickness/CMakeLists.txt ] && targets+=(thickness_tests)
[ ${#targets[@]} -eq 0 ] && exit 0
[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DKV_SANITIZE=address >/dev/null
cmake --build build-asan -j "$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  echo "asan: $t"
  build-asan/tests/"$t" --gtest_brief=1
done
