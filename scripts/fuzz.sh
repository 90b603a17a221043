#!/usr/bin/env bash
# fuzz.sh SECONDS: builds the save-record fuzzer with clang in build-fuzz and runs it for SECONDS
# seconds on a copy of the committed seed corpus (the copy grows; fuzz/corpus stays as it is).
# Crashing inputs land in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHW_BUILD_FUZZ=ON -DHW_BUILD_TESTS=OFF -DHW_BUILD_BENCH=OFF -DHW_BUILD_GAME=OFF
fi
cmake --build "$dir" --target fuzz_records
rm -rf "$dir/corpus"
mkdir -p "$dir/corpus" "$dir/artifacts"
cp fuzz/corpus/* "$dir/corpus/"
"$dir/fuzz_records" "$dir/corpus" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=1024 -artifact_prefix="$dir/artifacts/" -print_final_stats=1
