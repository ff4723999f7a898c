#!/usr/bin/env bash
# The reliability checks at CI size, on a tree built with -DTURF_SANITIZE=ON:
#   monkey 50,000 events, 100 kills through the gtest, every damaged-save case, 60 s of each
#   fuzz target (in a clang tree of its own, built by fuzz.sh).
#   scripts/reliability/ci.sh BUILD_DIR
# Exits non-zero when any of them finds a fault, after running all of them.
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 ASAN_BUILD_DIR" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
started=$SECONDS

step() {
  local name="$1"
  shift
  local t0=$SECONDS
  echo "== $name"
  if "$@"; then
    echo "== $name: passed in $((SECONDS - t0)) s"
  else
    echo "== $name: FAILED in $((SECONDS - t0)) s"
    failed+=("$name")
  fi
}

step "monkey, 50000 events" "$build/turf-monkey" --seed "${MONKEY_SEED:-1}" --events 50000 \
  --report-memory --shrink-seconds 120 --repro "$build/monkey-repro.txt"
step "kill anywhere, 100 kills" env TURF_KILL_COUNT=100 "$build/tests/turf_tests" \
  --gtest_filter='KillTest.*'
step "damaged and hostile saves" "$build/tests/turf_tests" --gtest_filter='SavesTest.*'
step "fuzzing, 60 s each" "$root/scripts/reliability/fuzz.sh" 60

echo "reliability checks took $((SECONDS - started)) s"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
