#!/usr/bin/env bash
# CI's smoke run of the benchmarks: every benchmark once, briefly, in the given build (and in
# the sanitizer build when it has them). Not a timing gate: the figures of a shared CI machine
# say nothing. It fails when a benchmark binary crashes or cannot run, and when a benchmark
# reports an error: every error a benchmark reports is a check of the game or the store that
# failed (a session stuck before its ten minutes, a purchase that did not go through, a store
# that could not write), never part of what it measures.
# Usage: scripts/bench-smoke.sh BUILD_DIR [ASAN_DIR]
set -euo pipefail

build=${1:?usage: scripts/bench-smoke.sh BUILD_DIR [ASAN_DIR]}
asan=${2:-}

smoke() {
  local binary=$1
  local log
  log=$(mktemp)
  echo "bench-smoke: $binary"
  # A short minimum time per benchmark; those that fix their own iterations keep them.
  if ! "$binary" --benchmark_min_time=0.01 >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "bench-smoke: $binary failed" >&2
    return 1
  fi
  grep -E '^BM_' "$log" | cut -c1-160
  if grep -q 'ERROR OCCURRED' "$log"; then
    echo "bench-smoke: $binary: benchmarks reported errors:" >&2
    grep 'ERROR OCCURRED' "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

if [ ! -x "$build/bench/turf_bench" ]; then
  echo "bench-smoke: no $build/bench/turf_bench; was the build made with TURF_BUILD_BENCH=ON?" >&2
  exit 1
fi
smoke "$build/bench/turf_bench"

if [ -n "$asan" ]; then
  if [ -x "$asan/bench/turf_bench" ]; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 smoke "$asan/bench/turf_bench"
  else
    echo "bench-smoke: $asan has no benchmarks (built with TURF_BUILD_BENCH=OFF); skipped there"
  fi
fi
echo "bench-smoke: ok"
