#!/usr/bin/env bash
# Installs what is missing, builds everything (benchmarks included, not run) and runs
# the whole test suite headless, then the clang build with the sanitizers: the unit suites marked
# for it and a short fuzz run; last, the web build played in a headless browser.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
bash scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== build (RelWithDebInfo)"
bash scripts/build.sh build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests"
ctest --test-dir build-test --output-on-failure --no-tests=error -j "$jobs" --timeout 600

# One clang build with AddressSanitizer and UBSan serves three checks: all of src builds with
# clang, the unit suites marked for it run under the sanitizers, and the fuzzers run briefly.
bash scripts/fuzz.sh --build
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-fuzz --output-on-failure --no-tests=error -j "$jobs" -L sanitize --timeout 900

echo "== fuzz (short run)"
bash scripts/fuzz.sh 30

echo "== web build in a headless browser"
bash scripts/web-test.sh

echo "== all tests passed"
