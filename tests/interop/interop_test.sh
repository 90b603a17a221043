#!/usr/bin/env bash
# interop_test.sh MONO PEER.exe RECORDTOOL WORKDIR [FIXTURE.vp ...]
# For each record in the table: the platform serializer (on Mono) writes it, our reader must give
# the values Mono reads back; our writer writes the same values, Mono must read them back equal;
# where the record was built by plain appends, both files must be identical byte for byte. Mono's
# layout without member types must read the same too. Each fixture file given (streams in layouts
# the platform's writer never produces but its reader loads) must read the same in both.
set -uo pipefail
mono="$1"; peer="$2"; tool="$3"; work="$4"
shift 4
fixtures=("$@")
rm -rf "$work"; mkdir -p "$work"
failures=0

# name | same-bytes (1 when both writers must agree exactly) | arguments of the peer's "write"
cases=(
  "fresh|1|UserData"
  "every_member_set|1|UserData currentLevelId=41 currentLevelBonusId=7 isPlayingBonusLevel=true currentCoin=123456 unlockedSkinSetIds=0,1,2,3,4,5,9,12 boughtSkinSetIds=0,9 currentSkinSetId=9 trySkinSetData=7,9,1 endGameSkinSetData=12,3"
  "spare_capacity|0|UserData unlockedSkinSetIds=32:1,2,3 boughtSkinSetIds=16:"
  "empty_lists|1|UserData unlockedSkinSetIds= boughtSkinSetIds="
  "empty_arrays|1|UserData trySkinSetData= endGameSkinSetData="
  "only_trial|1|UserData trySkinSetData=3,-1,0"
  "only_victory|1|UserData endGameSkinSetData=-1,0"
  "extreme_integers|1|UserData currentLevelId=2147483647 currentLevelBonusId=-2147483648 currentCoin=2147483647 currentSkinSetId=-1 unlockedSkinSetIds=-2147483648,2147483647,0 boughtSkinSetIds=2147483647 trySkinSetData=-2147483648,2147483647,0 endGameSkinSetData=2147483647,-2147483648"
  "long_list|1|UserData unlockedSkinSetIds=$(seq -s, 0 99)"
  "pet_fresh|1|PetModData"
  "pet_set|1|PetModData currentLevelId=2147483647 currentSkinId=-5"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name same args <<<"$entry"
  # shellcheck disable=SC2086
  if ! "$mono" "$peer" write "$work/$name.mono.vp" $args; then
    echo "FAIL $name: the peer could not write"; failures=$((failures + 1)); continue
  fi
  expected="$("$mono" "$peer" read "$work/$name.mono.vp")"
  ours="$("$tool" dump "$work/$name.mono.vp" 2>&1)"
  if [ "$ours" != "$expected" ]; then
    echo "FAIL $name: our reader on the peer's file"; echo "  expected $expected"; echo "  got      $ours"
    failures=$((failures + 1)); continue
  fi
  # The same record in the serializer's other layout: class records without member types.
  # shellcheck disable=SC2086
  "$mono" "$peer" write-typeless "$work/$name.typeless.vp" $args
  typeless="$("$tool" dump "$work/$name.typeless.vp" 2>&1)"
  if [ "$typeless" != "$expected" ]; then
    echo "FAIL $name: our reader on the peer's typeless file"; echo "  expected $expected"
    echo "  got      $typeless"; failures=$((failures + 1)); continue
  fi
  printf '%s\n' "$expected" >"$work/$name.json"
  if ! "$tool" write "$work/$name.json" "$work/$name.ours.vp"; then
    echo "FAIL $name: our writer"; failures=$((failures + 1)); continue
  fi
  back="$("$mono" "$peer" read "$work/$name.ours.vp" 2>&1)"
  if [ "$back" != "$expected" ]; then
    echo "FAIL $name: the peer on our file"; echo "  expected $expected"; echo "  got      $back"
    failures=$((failures + 1)); continue
  fi
  if [ "$same" = 1 ] && ! cmp -s "$work/$name.mono.vp" "$work/$name.ours.vp"; then
    echo "FAIL $name: our file differs from the peer's"
    cmp "$work/$name.mono.vp" "$work/$name.ours.vp" | head -1
    failures=$((failures + 1)); continue
  fi
  echo "ok   $name"
done

for file in "${fixtures[@]}"; do
  name="fixture $(basename "$file")"
  if ! expected="$("$mono" "$peer" read "$file" 2>&1)"; then
    echo "FAIL $name: the peer could not read it: $expected"; failures=$((failures + 1)); continue
  fi
  ours="$("$tool" dump "$file" 2>&1)"
  if [ "$ours" != "$expected" ]; then
    echo "FAIL $name: our reader"; echo "  expected $expected"; echo "  got      $ours"
    failures=$((failures + 1)); continue
  fi
  echo "ok   $name"
done

if [ "$failures" -ne 0 ]; then echo "$failures interop case(s) failed"; exit 1; fi
echo "all interop cases passed"
