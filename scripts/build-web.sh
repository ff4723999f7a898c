#!/usr/bin/env bash
# Builds the browser game as a static site in build/web/, ready to serve from any HTTPS host,
# and the core's tests as WebAssembly (build/wasm/turf_wasm_tests.js, run by Node.js).
# Installs what it needs first (Debian packages; run as root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
# emcc's optimiser needs Debian's acorn, which a Node.js not from Debian does not look for.
export NODE_PATH=/usr/share/nodejs
# Built for size (MinSizeRel; the link runs at -Oz, cmake/WebToolchain.cmake): the wasm is most
# of a first visit, for frames whose cost is mostly the canvas's.
emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=MinSizeRel -DTURF_WERROR=ON >/dev/null
cmake --build build/wasm -j"${TURF_JOBS:-$(nproc)}"
/usr/bin/python3 scripts/web/site.py build/wasm build/web
