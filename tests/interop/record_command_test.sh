#!/usr/bin/env bash
# record_command_test.sh RECORDTOOL WORKDIR: exit codes and the one-line errors of
# `record dump` and `record write`.
set -uo pipefail
tool="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL $*"; exit 1; }

printf '%s' '{"record":"UserData","currentCoin":25,"trySkinSetData":[3,-1,0]}' >"$work/in.json"
"$tool" write "$work/in.json" "$work/out.vp" || fail "write exited $?"
dump="$("$tool" dump "$work/out.vp")" || fail "dump exited $?"
expected='{"record":"UserData","currentLevelId":0,"currentLevelBonusId":0,"isPlayingBonusLevel":false,"currentCoin":25,"unlockedSkinSetIds":[0,1,2,3,4,5],"boughtSkinSetIds":[0],"currentSkinSetId":0,"trySkinSetData":[3,-1,0],"endGameSkinSetData":null}'
[ "$dump" = "$expected" ] || fail "dump gave $dump"

# An undecodable file: exit 1, nothing on stdout, exactly one line on stderr naming the offset.
head -c 300 "$work/out.vp" >"$work/cut.vp"
"$tool" dump "$work/cut.vp" >"$work/stdout" 2>"$work/stderr"; rc=$?
[ "$rc" = 1 ] || fail "truncated dump exited $rc"
[ ! -s "$work/stdout" ] || fail "truncated dump printed to stdout"
[ "$(wc -l <"$work/stderr")" = 1 ] || fail "expected one error line, got: $(cat "$work/stderr")"
grep -Eq "cut.vp: .+ at byte [0-9]+$" "$work/stderr" || fail "error line: $(cat "$work/stderr")"

"$tool" dump "$work/missing.vp" 2>/dev/null; [ $? = 1 ] || fail "missing file not exit 1"

# A bad JSON input writes nothing and keeps an existing output file.
cp "$work/out.vp" "$work/keep.vp"
printf '%s' '{"record":"UserData","coins":1}' >"$work/bad.json"
"$tool" write "$work/bad.json" "$work/keep.vp" 2>"$work/stderr"; rc=$?
[ "$rc" = 1 ] || fail "bad json exited $rc"
grep -q 'unknown key "coins"' "$work/stderr" || fail "bad json error: $(cat "$work/stderr")"
cmp -s "$work/out.vp" "$work/keep.vp" || fail "bad json touched the output file"
echo "record command checks passed"
