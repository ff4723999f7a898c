#!/usr/bin/env bash
# Builds the libFuzzer targets in a clang tree of their own and runs each for SECONDS (default
# 60). Findings go to the build tree's fuzz-findings/<target>/; the corpus grows in a copy, so
# the seeds in the repository stay as they are.
#   scripts/reliability/fuzz.sh [SECONDS]
# FUZZ_BUILD (default build-fuzz) and FUZZ_JOBS (default 2) can be set.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${FUZZ_BUILD:-$root/build-fuzz}"
jobs="${FUZZ_JOBS:-2}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTURF_FUZZ=ON -DTURF_BUILD_APP=OFF -DTURF_BUILD_TESTS=OFF -DTURF_BUILD_BENCH=OFF \
  -DTURF_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_script fuzz_store_load fuzz_store_wal

status=0
for target in fuzz_script fuzz_store_load fuzz_store_wal; do
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
  log="$build/fuzz-$target.log"
  echo "== $target for ${seconds}s"
  # Each input must play fast: the targets hold their own budgets; -timeout catches a hang.
  if ! (cd "$findings" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 "$corpus" >"$log" 2>&1); then
    status=1
    echo "!! $target found a failure; see $log and $findings" >&2
    grep -E "ERROR|SUMMARY|Broken|what\(\)|Test unit written" "$log" | head -20 >&2 || true
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ *DONE" "$log" | sed "s/^/   /" || true
  echo "   corpus: $(ls "$corpus" | wc -l) inputs"
done
exit $status
