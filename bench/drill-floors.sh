#!/usr/bin/env bash
# The movement drills over many seeds (not in CI; seconds in all): runs every locomotion and punch drill of
# `ragfight --drill` on each seed, then prints for every floor its worst and mean value over the seeds and
# the seed of the worst. Exits 1 when a floor is missed on any seed, or a drill fails to run.
#   bench/drill-floors.sh [FIRST=1] [LAST=50] [BINARY=build/ragfight]
set -uo pipefail
cd "$(dirname "$0")/.."
first="${1:-1}"
last="${2:-50}"
binary="${3:-build/ragfight}"
[ -x "$binary" ] || { echo "drill-floors: no game binary at $binary (make build first)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for drill in stand walk jump walljump recover punch; do
  for seed in $(seq "$first" "$last"); do
    if ! "$binary" --headless --profile "$work/profile" --drill "$drill" --seed "$seed" \
        >> "$work/lines" 2>> "$work/errors"; then
      echo "drill-floors: drill $drill seed $seed did not run" >&2
      failed=1
    fi
  done
done
python3 - "$work/lines" <<'EOF' || failed=1
import json, sys

# (drill, what, value of a line, floor, True when the value must be at least the floor)
def num(j, key):
    v = j.get(key)
    return float(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else float("nan")

def h(j):
    return num(j, "bodyHeight")

floors = [
    ("stand", "standUpSeconds", lambda j: num(j, "standUpSeconds"), 1.5, False),
    ("stand", "uprightFraction", lambda j: num(j, "uprightFraction"), 0.95, True),
    ("stand", "maxDrift / bodyHeight", lambda j: num(j, "maxDrift") / h(j), 0.5, False),
    ("stand", "feetApart / bodyHeight", lambda j: num(j, "feetApart") / h(j), 0.15, True),
    ("stand", "armSpreadDegrees", lambda j: num(j, "armSpreadDegrees"), 20, True),
    ("walk", "uprightFraction", lambda j: num(j, "uprightFraction"), 0.9, True),
    ("walk", "speedRight / bodyHeight (at least)", lambda j: num(j, "speedRight") / h(j), 3.0, True),
    ("walk", "speedRight / bodyHeight (at most)", lambda j: num(j, "speedRight") / h(j), 4.0, False),
    ("walk", "speedLeft / bodyHeight (at least)", lambda j: num(j, "speedLeft") / h(j), 3.0, True),
    ("walk", "speedLeft / bodyHeight (at most)", lambda j: num(j, "speedLeft") / h(j), 4.0, False),
    ("walk", "secondsToHalfSpeed", lambda j: num(j, "secondsToHalfSpeed"), 0.15, False),
    ("jump", "jumpHeight / bodyHeight", lambda j: num(j, "jumpHeight") / h(j), 1.1, True),
    ("jump", "secondsToApex", lambda j: num(j, "secondsToApex"), 0.35, False),
    ("jump", "airSeconds", lambda j: num(j, "airSeconds"), 0.9, False),
    ("jump", "doubleJumpHeight / jumpHeight", lambda j: num(j, "doubleJumpHeight") / num(j, "jumpHeight"), 1.6, True),
    ("jump", "thirdJumpBlocked", lambda j: 1.0 if j.get("thirdJumpBlocked") is True else 0.0, 1, True),
    ("jump", "landUprightSeconds (lands upright)", lambda j: num(j, "landUprightSeconds"), 0, True),
    ("walljump", "wallContactSeen", lambda j: 1.0 if j.get("wallContactSeen") is True else 0.0, 1, True),
    ("walljump", "wallJumpHeight / bodyHeight", lambda j: num(j, "wallJumpHeight") / h(j), 0.5, True),
    ("recover", "knockdowns", lambda j: num(j, "knockdowns"), 10, True),
    ("recover", "recovered / knockdowns", lambda j: num(j, "recovered") / num(j, "knockdowns"), 0.9, True),
    ("recover", "meanRecoverSeconds", lambda j: num(j, "meanRecoverSeconds"), 1.5, False),
    ("punch", "punches (at least)", lambda j: num(j, "punches"), 19, True),
    ("punch", "punches (at most)", lambda j: num(j, "punches"), 21, False),
    ("punch", "landed / punches", lambda j: num(j, "landed") / num(j, "punches"), 0.6, True),
]

lines = {}
for text in open(sys.argv[1]):
    text = text.strip()
    if text.startswith("{"):
        j = json.loads(text)
        lines.setdefault(j["drill"], []).append(j)

missed = 0
print(f"{'drill':9} {'measure':40} {'floor':>8} {'worst':>8} {'mean':>8}  worst seed")
for drill, what, value, floor, at_least in floors:
    runs = lines.get(drill, [])
    if not runs:
        print(f"{drill:9} {what:40} no lines")
        missed += 1
        continue
    vals = [(value(j), j["seed"]) for j in runs]
    # A missing number (nan) is the worst value there is.
    key = (lambda p: float("-inf") if p[0] != p[0] else p[0]) if at_least else \
          (lambda p: float("inf") if p[0] != p[0] else p[0])
    worst, seed = (min if at_least else max)(vals, key=key)
    ok = [v for v, _ in vals if v == v]
    mean = sum(ok) / len(ok) if ok else float("nan")
    bad = [s for v, s in vals if v != v or (v < floor if at_least else v > floor)]
    mark = "" if not bad else f"  MISSED on {len(bad)} seed(s): {bad[:10]}"
    print(f"{drill:9} {what:40} {('>= ' if at_least else '<= ') + str(floor):>8} {worst:8.3f} {mean:8.3f}  {seed}{mark}")
    missed += 1 if bad else 0
print(f"drill-floors: {len(floors) - missed} of {len(floors)} floors held on seeds {min(j['seed'] for r in lines.values() for j in r)}..{max(j['seed'] for r in lines.values() for j in r)}")
sys.exit(1 if missed else 0)
EOF
exit $failed
