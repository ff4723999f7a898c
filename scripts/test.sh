#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the unit and script tests and
# the desktop program without a display (its screenshots checked); the browser build, with the
# core's tests as WebAssembly under Node.js; the native tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the reliability tools at their CI size and a short benchmark
# smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build (warnings are errors)"
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTURF_WERROR=ON >/dev/null
cmake --build build/ci -j"$jobs"

echo "== tests"
ctest --test-dir build/ci --output-on-failure -j"$jobs"

echo "== browser build (one optimised emscripten build, reused by every browser test)"
scripts/build-web.sh

echo "== the core's tests compiled to WebAssembly, under Node.js"
# Starting the runner as a child process is the one thing the browser's build cannot do.
child_process_tests=RunnerTest.SavedGameSurvivesClosingTheRunnerWhenGivenAStoreFile
child_process_tests+=:RunnerTest.EveryAnswerIsWrittenOutBeforeTheNextLineIsRead
node build/wasm/turf_wasm_tests.js --gtest_filter="-$child_process_tests"

echo "== browser tests: the real page in headless Chromium, a phone's viewport and touch"
npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error
node tests/browser/run.mjs

echo "== tests under ASan and UBSan"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTURF_WERROR=ON -DTURF_SANITIZE=ON \
      -DTURF_BUILD_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"

echo "== reliability tools at CI size (monkey, kills, hostile saves, fuzzing)"
scripts/reliability/ci.sh build/asan

echo "== benchmark smoke run"
scripts/bench-smoke.sh build/ci

echo "== all tests passed"
