#!/usr/bin/env bash
# Installs what is missing, builds the game for a web browser and serves it on this
# machine; open the printed address in a browser to play. PORT chooses the port (8080).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh" emscripten nodejs python3 cmake ninja-build nlohmann-json3-dev \
  python3-fonttools zopfli terser libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
"$here/scripts/build-web.sh" --target page
port="${PORT:-8080}"
echo "House Escape: open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)"
cd "$here/build/web/page"
exec python3 -m http.server "$port" --bind 127.0.0.1
