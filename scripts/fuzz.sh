#!/usr/bin/env bash
# fuzz.sh SECONDS: builds with clang, in build-fuzz, every library of src and the program (what
# g++ accepts must build with clang too), the sanitizer suites and the fuzzers, all with
# AddressSanitizer and UBSan, then runs each fuzzer for SECONDS seconds on a copy of its
# committed seed corpus (the copy grows; the committed seeds stay as they are). Crashing inputs
# land in build-fuzz/artifacts/. `fuzz.sh --build` only builds (the test command runs the
# sanitizer suites from this build before fuzzing). FUZZ_JOBS sets the build's parallel jobs
# (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
if [ "${1:-}" = "--build" ]; then build_only=1; fi
seconds="${1:-60}"
dir=build-fuzz
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# A build folder made before the sanitizer suites joined this build is configured again.
if [ ! -f "$dir/build.ninja" ] || ! grep -q "^HW_SANITIZE:BOOL=ON" "$dir/CMakeCache.txt"; then
  # -O1 with line tables only: the fuzzers and the sanitizer suites stay fast and the build
  # stays short. One build serves the clang check, the sanitizer suites and the fuzzers, so the
  # tree is compiled once more in all, not twice.
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
    -DHW_SANITIZE=ON -DHW_BUILD_FUZZ=ON -DHW_BUILD_TESTS=ON -DHW_BUILD_BENCH=OFF -DHW_BUILD_GAME=ON
fi
echo "== clang build (ASan + UBSan): every library of src, the program, the sanitizer suites, the fuzzers"
cmake --build "$dir" -j "$jobs" --target hw_clang_all hw_sanitize_suites fuzz_records fuzz_prefs \
  fuzz_level_check fuzz_input_script
if [ "$build_only" = 1 ]; then exit 0; fi
mkdir -p "$dir/artifacts"

# Save records: the stream decoder and the record mapping.
cmake --build "$dir" -j "$jobs" --target fuzz_records
rm -rf "$dir/corpus"
mkdir -p "$dir/corpus" "$dir/artifacts"
cp fuzz/corpus/* "$dir/corpus/"
"$dir/fuzz_records" "$dir/corpus" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=1024 -artifact_prefix="$dir/artifacts/" -print_final_stats=1

echo "== fuzz_prefs"
# ---- The preferences file reader -------------------------------------------------------------
# Its limits (1 MiB, 64 deep) lie beyond libFuzzer's default lengths: long and deep seeds are made
# here rather than committed, and the length limit is raised past the size limit.
cmake --build "$dir" -j "$jobs" --target fuzz_prefs
rm -rf "$dir/corpus-prefs"
mkdir -p "$dir/corpus-prefs"
cp fuzz/corpus-prefs/* "$dir/corpus-prefs/"
gen="$dir/corpus-prefs"
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
{ printf '{"k":'; repeat '[' 100000; repeat ']' 100000; printf '}'; } >"$gen/gen-deep100000.json"
{ printf '{"a":%.0s' $(seq 5000); printf 1; repeat '}' 5000; } >"$gen/gen-deep-objects.json"
{ printf '{"s":"'; repeat x $(((1 << 20) - 24)); printf '"}'; } >"$gen/gen-just-under.json"
{ printf '{"s":"'; repeat x $(((1 << 20) + 8)); printf '"}'; } >"$gen/gen-just-over.json"
"$dir/fuzz_prefs" "$dir/corpus-prefs" -dict=fuzz/prefs.dict -max_total_time="$seconds" \
  -max_len=1100000 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$dir/artifacts/" \
  -print_final_stats=1

# Level documents through the level check, and play-level pointer scripts. Inputs up to 64 KiB
# reach deep nesting and long point lists; the seeds start some of the way there.
cmake --build "$dir" -j "$jobs" --target fuzz_level_check fuzz_input_script
for target in level_check:level input_script:script; do
  name="${target%%:*}"
  seeds="${target##*:}"
  rm -rf "$dir/corpus_$seeds"
  mkdir -p "$dir/corpus_$seeds"
  cp "fuzz/${seeds}_corpus/"* "$dir/corpus_$seeds/"
  echo "== fuzz_$name"
  "$dir/fuzz_$name" "$dir/corpus_$seeds" -dict="fuzz/$seeds.dict" -max_total_time="$seconds" \
    -max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$dir/artifacts/" \
    -print_final_stats=1
done
