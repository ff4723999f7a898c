#!/usr/bin/env bash
# Builds the desktop game and starts it. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTURF_BUILD_TESTS=OFF \
      -DTURF_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target turf-empire
exec build/release/turf-empire "$@"
