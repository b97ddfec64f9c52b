#!/usr/bin/env bash
# Builds the browser build with Debian's em++: the page under build/web/page (index.html,
# house-escape.js, .wasm, .data) and the core's tests for node. Extra arguments go to the
# build (for example a --target).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ESCAPE_JOBS:-$(nproc 2>/dev/null || echo 2)}"

if ! command -v em++ >/dev/null || ! command -v emcmake >/dev/null; then
  echo "build-web: em++ not found; install the package emscripten (apt-get install emscripten)" >&2
  exit 2
fi
if ! command -v node >/dev/null; then
  echo "build-web: node not found; install the package nodejs (apt-get install nodejs)" >&2
  exit 2
fi
# Debian's emscripten finds its own node modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S "$here" -B "$here/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_WERROR=ON \
  -DESCAPE_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build/web" -j "$jobs" "$@"
