#!/usr/bin/env bash
# Builds the browser game and measures its budgets on the real page in headless Chromium:
# download size, first frame, a battle tapped 8 times a second, a still home screen. Prints
# the figures as JSON (docs/performance.md has them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error
exec node tests/browser/measure.mjs
