#!/usr/bin/env bash
# Installs what is missing, builds everything (benchmarks included, not run) and runs
# the whole test suite headless, then the sanitizer build of the unit suites, then the web
# build played in a headless browser.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
bash scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== build (RelWithDebInfo)"
bash scripts/build.sh build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests"
ctest --test-dir build-test --output-on-failure --no-tests=error -j "$jobs" --timeout 600

echo "== sanitizer build (ASan + UBSan)"
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHW_SANITIZE=ON -DHW_BUILD_BENCH=OFF -DHW_BUILD_GAME=OFF
fi
cmake --build build-asan -j "$jobs" --target hw_sanitize_suites
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -L sanitize --timeout 900

if [ -f scripts/fuzz.sh ]; then
  echo "== fuzz (short run)"
  bash scripts/fuzz.sh 30
fi
echo "== web build in a headless browser"
bash scripts/web-test.sh

echo "== all tests passed"
