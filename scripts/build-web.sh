#!/usr/bin/env bash
# Builds the browser build with Debian's em++: the page under build/web/page (index.html,
# house-escape.js, .wasm, .data, the manifest, the icons, the service worker) and the core's
# tests for node. The icons are drawn first by the icon tool of a desktop build
# (ESCAPE_HOST_BUILD, build/web-host by default). Extra arguments go to the build (for
# example --target page).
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
for tool in python3:python3 terser:terser zopflipng:zopfli; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "build-web: ${tool%%:*} not found; install the package ${tool#*:} (apt-get install ${tool#*:})" >&2
    exit 2
  fi
done
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if ! "$python" -c 'import fontTools' 2>/dev/null; then
  echo "build-web: fontTools not found; install the package python3-fonttools (apt-get install python3-fonttools)" >&2
  exit 2
fi

# The page's icons, drawn from the art by the desktop's icon tool: 192 and 512 pixels, and
# a maskable one whose house keeps clear of any launcher's mask.
host="$(realpath -m "${ESCAPE_HOST_BUILD:-$here/build/web-host}")"
icons="$here/build/web/icons"
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=ON -DESCAPE_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$host" -j "$jobs" --target make_icon
mkdir -p "$icons"
"$host/make_icon" "$here/assets" "$icons/drawn" 192 512
"$host/make_icon" --maskable "$here/assets" "$icons/maskable" 512
cp "$icons/drawn/192x192/house-escape.png" "$icons/house-escape-192.png"
cp "$icons/drawn/512x512/house-escape.png" "$icons/house-escape-512.png"
cp "$icons/maskable/512x512/house-escape.png" "$icons/house-escape-maskable-512.png"

# Debian's emscripten finds its own node modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S "$here" -B "$here/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_WERROR=ON \
  -DESCAPE_BENCHMARKS=OFF -DESCAPE_WEB_ICONS="$icons" >/dev/null
cmake --build "$here/build/web" -j "$jobs" "$@"
