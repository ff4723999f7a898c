#!/usr/bin/env bash
# Builds the browser game and serves it on 127.0.0.1 (port 8080 unless PORT is set). Open the
# address it prints in a browser; a phone on the same machine's network needs an HTTPS host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
port="${PORT:-8080}"
echo "Turf Empire: http://127.0.0.1:${port}/"
# The tests' own static server (Node.js builtins only): the headers a host should send, and
# brotli or gzip as the browser takes it.
exec node tests/browser/serve.mjs build/web "$port"
