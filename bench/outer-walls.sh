#!/usr/bin/env bash
# Time the opponents spend on the outer walls' tops: `ragfight --headless --simulate LEVELS` on each seed
# (each in its own throw-away profile), then per seed the sum of outerWallSeconds over the sum of
# opponentSeconds; fails when a seed reaches the limit (percent).
#   bench/outer-walls.sh [LEVELS=20] [SEEDS="1 2"] [LIMIT=1] [BINARY=build/ragfight]
set -uo pipefail
cd "$(dirname "$0")/.."
levels="${1:-20}"
seeds="${2:-1 2}"
limit="${3:-1}"
binary="${4:-build/ragfight}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for seed in $seeds; do
  mkdir -p "$work/$seed"
  if ! "$binary" --headless --simulate "$levels" --seed "$seed" --profile "$work/$seed" > "$work/$seed.out" 2> /dev/null; then
    echo "seed $seed: the run failed"
    failed=1
    continue
  fi
  sum() { grep -o "\"$1\":[0-9.]*" "$work/$seed.out" | cut -d: -f2 | awk '{s += $1} END {printf "%.2f", s}'; }
  wall=$(sum outerWallSeconds)
  acting=$(sum opponentSeconds)
  share=$(awk -v w="$wall" -v a="$acting" 'BEGIN {printf "%.3f", (a > 0 ? 100 * w / a : 0)}')
  echo "seed $seed: $levels levels, opponents on the outer walls $wall s of $acting s acting ($share %)"
  awk -v s="$share" -v l="$limit" 'BEGIN {exit !(s + 0 >= l + 0)}' && failed=1
done
exit $failed
