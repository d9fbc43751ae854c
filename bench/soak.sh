#!/usr/bin/env bash
# Soak run (not in CI, minutes per seed): `ragfight --headless --simulate LEVELS` on several seeds at once,
# each in its own process and throw-away profile, then one summary per seed: levels played, crashes (the
# exit status), non-finite numbers in the lines (written as null), stalled levels, and the longest wave.
#   bench/soak.sh [LEVELS=1000] [SEEDS="1 2 3 4"] [BINARY=build/ragfight]
set -uo pipefail
cd "$(dirname "$0")/.."
levels="${1:-1000}"
seeds="${2:-1 2 3 4}"
binary="${3:-build/ragfight}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
pids=()
for seed in $seeds; do
  mkdir -p "$work/$seed"
  ( "$binary" --headless --simulate "$levels" --seed "$seed" --profile "$work/$seed" \
      > "$work/$seed.out" 2> "$work/$seed.err"; echo $? > "$work/$seed.status" ) &
  pids+=($!)
done
wait "${pids[@]}"
echo "soak: $levels levels per seed, seeds $seeds, $(( $(date +%s) - start )) s wall in all"
failed=0
for seed in $seeds; do
  status=$(cat "$work/$seed.status")
  out="$work/$seed.out"
  played=$(grep -c '"level":' "$out")
  won=$(grep -c '"won":true' "$out")
  nonfinite=$(grep -c 'null\|nan\|inf' "$out")
  stalled=$(grep -c '"stalled":true' "$out")
  longest=$(grep -o '"waveSeconds":\[[^]]*\]' "$out" | tr -c '0-9.\n' ' ' | tr ' ' '\n' | grep -v '^$' |
            sort -g | tail -1)
  errors=$(grep -c '^\[error\]' "$work/$seed.err")
  summary=$(grep -o '"summary":{.*}' "$out" | head -1)
  crash="no"
  [ "$status" -ge 128 ] && crash="signal $(( status - 128 ))"
  echo "seed $seed: exit $status (crash: $crash), $played levels ($won won), non-finite $nonfinite," \
       "stalled $stalled, longest wave ${longest:-0} s, error lines $errors"
  echo "  $summary"
  if [ "$status" -ne 0 ] || [ "$played" -ne "$levels" ] || [ "$nonfinite" -ne 0 ]; then failed=1; fi
done
exit $failed
