#!/usr/bin/env bash
# The by-hand runs: ten million monkey events, 10,000 kills, long fuzzing (default an hour per
# target). Prints the figures of each.
#   scripts/reliability/long.sh BUILD_DIR [FUZZ_SECONDS]
# BUILD_DIR may be a plain or a sanitizer tree (a plain one plays the ten million far faster).
# MONKEY_EVENTS, MONKEY_SEEDS (space-separated) and KILL_COUNT override the sizes.
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [FUZZ_SECONDS]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
fuzz_seconds="${2:-3600}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
events="${MONKEY_EVENTS:-10000000}"
failed=()

for seed in ${MONKEY_SEEDS:-1}; do
  echo "== monkey, seed $seed, $events events"
  "$build/turf-monkey" --seed "$seed" --events "$events" --report-memory --shrink-seconds 600 \
    --repro "$build/monkey-repro-$seed.txt" || failed+=("monkey seed $seed")
done

echo "== kill anywhere, ${KILL_COUNT:-10000} kills"
log="$build/kill-long.log"
if TURF_KILL_COUNT="${KILL_COUNT:-10000}" TURF_KILL_SEED="${KILL_SEED:-$RANDOM}" \
    "$build/tests/turf_tests" --gtest_filter='KillTest.*' >"$log" 2>&1; then
  grep -E '^\[kill\]' "$log"
else
  grep -E '^\[kill\]|Failure|round' "$log" | head -20
  failed+=("kill")
fi

echo "== damaged and hostile saves"
"$build/tests/turf_tests" --gtest_filter='SavesTest.*' >"$build/saves-long.log" 2>&1 || failed+=("saves")
tail -3 "$build/saves-long.log"

echo "== fuzzing, ${fuzz_seconds} s each"
"$root/scripts/reliability/fuzz.sh" "$fuzz_seconds" || failed+=("fuzz")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
