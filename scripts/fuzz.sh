#!/usr/bin/env bash
# Builds the libFuzzer programs in the sanitizer tree (build-asan/: clang, ASan and UBSan, shared with
# `make test-asan`) and runs each for a bounded time from the seed corpus in tests/fuzz/corpus. New inputs
# go to a scratch folder, never into tests/; an input that fails is written to build-asan/artifacts/ and
# the script fails. Add such an input to the
# corpus folder of its target (named crash-...) once fixed: the ordinary tests replay it from then on.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]    (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
build=build-asan
jobs="${JOBS:-$(nproc)}"
make --no-print-directory asan-tree BUILD_ASAN="$build"
cmake --build "$build" -j "$jobs" --target fuzz_all
mkdir -p "$build/artifacts"
status=0
for target in templates settings catalog prefs remoteconfig bundle; do
  scratch="$(mktemp -d)"
  dict=""
  case "$target" in prefs | bundle) ;; *) dict="-dict=tests/fuzz/json.dict" ;; esac
  echo "fuzzing $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 $dict -artifact_prefix="$build/artifacts/$target-" \
      "$scratch" "tests/fuzz/corpus/$target" > "$build/fuzz_$target.log" 2>&1; then
    echo "fuzz_$target failed; the input is in $build/artifacts/, the log in $build/fuzz_$target.log"
    tail -40 "$build/fuzz_$target.log"
    status=1
  else
    grep -aE "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/fuzz_$target.log" | tr '\n' ' '
    echo
  fi
  rm -rf "$scratch"
done
exit $status
