#!/usr/bin/env bash
# bench_mono.sh BUILD_DIR [ITERATIONS]: times the platform serializer (Mono) decoding and encoding
# the same typical record that bench_records_codec measures, for a side-by-side figure.
set -euo pipefail
build="${1:?build dir}"; n="${2:-200000}"
file="$build/interop/typical.vp"
"$build/bench_records_codec" --write-typical "$file"
mono "$build/interop/Assembly-CSharp.exe" bench "$file" "$n"
