#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing. Run as root.
# usage: scripts/deps.sh [play|web|test]
set -euo pipefail
packages=(cmake g++ make pkg-config libsqlite3-dev nlohmann-json3-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core)
# The browser build: emscripten (with Debian's Node.js and acorn), fonttools to cut the font,
# Chromium and npm for the browser tests.
web=(emscripten python3 python3-fonttools python3-brotli fonts-dejavu-core googletest chromium)
# A machine's own Node.js (which may bring npm with it) serves as it is. Debian 12's own is
# Node.js 18, which is why the browser tests pin a playwright-core that still runs on it.
command -v npm >/dev/null || web+=(npm)
case "${1:-play}" in
  web) packages=(cmake make nlohmann-json3-dev "${web[@]}") ;;
  test)
    packages+=(libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev sqlite3
               "${web[@]}")
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
