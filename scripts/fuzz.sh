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

# ---- The preferences file reader -------------------------------------------------------------
# Its limits (1 MiB, 64 deep) lie beyond libFuzzer's default lengths: long and deep seeds are made
# here rather than committed, and the length limit is raised past the size limit.
cmake --build "$dir" --target fuzz_prefs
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
