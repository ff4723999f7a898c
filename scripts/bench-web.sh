#!/usr/bin/env bash
# Builds the browser game and a floor page (the least emscripten page that draws a rectangle
# and a line of text, same emcc) and measures both on the real pages in headless Chromium: a
# first visit's requests and bytes, the first frame (on 127.0.0.1 and on a 1.6 Mbit/s, 150 ms
# link), a still home screen, a battle tapped 8 times a second with the CPU slowed 4x; and
# what each part of the player's wasm costs (a build with function names). Writes
# OUT_DIR/web.json, OUT_DIR/wasm-player.json and OUT_DIR/wasm-queries.json (bench/
# write_performance.py turns them into docs/performance.md with the desktop's figures).
# Usage: scripts/bench-web.sh [OUT_DIR]   (default build/perf/perf-results)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build/perf/perf-results}
mkdir -p "$out"
cd "$here"
scripts/build-web.sh >&2
export NODE_PATH=/usr/share/nodejs
jobs=${TURF_JOBS:-$(nproc)}

echo "== browser: the floor page" >&2
mkdir -p build/web-floor
emcc -O3 -std=c++20 bench/web-floor/floor.cpp -o build/web-floor/floor.js -sENVIRONMENT=web \
    -sFILESYSTEM=0 -sMALLOC=emmalloc >&2
cp bench/web-floor/index.html build/web-floor/

echo "== browser: what each part of the wasm costs (a build with function names)" >&2
emcmake cmake -S . -B build/wasm-names -DCMAKE_BUILD_TYPE=MinSizeRel -DTURF_WERROR=ON \
    -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs >/dev/null
cmake --build build/wasm-names -j"$jobs" --target turf-empire turf-empire-queries >&2
/usr/bin/python3 scripts/web/wasm-size.py build/wasm-names/src/web/turf-empire.wasm --json \
    >"$out/wasm-player.json"
/usr/bin/python3 scripts/web/wasm-size.py build/wasm-names/src/web/turf-empire-queries.wasm --json \
    >"$out/wasm-queries.json"

echo "== browser: the pages in headless Chromium" >&2
npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error >&2
node tests/browser/measure.mjs build/web-floor >"$out/web.json"
echo "browser figures in $out/web.json" >&2
