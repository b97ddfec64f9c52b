#!/usr/bin/env bash
# The browser build's tests: builds the core, its tests and the page with em++, runs the
# core's suites under node, then serves the page on 127.0.0.1 and plays it in headless
# Chromium (tests/web/browser_tests.mjs). The pictures it compares stay in
# build/web-check/ for a look. With --bench, also prints the page's figures. With
# --lighthouse, builds the page and only measures it with Lighthouse (the version pinned
# in tests/web/lighthouse/package.json, in Debian's chromium) served by a plain static
# server, printing its four category scores and the metrics.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lighthouse=0
if [ "${1:-}" = "--lighthouse" ]; then
  lighthouse=1
  shift
fi
check="$here/build/web-check"
desktop="$(realpath -m "${ESCAPE_DESKTOP_BUILD:-$here/build/ci}")"

"$here/scripts/install-deps.sh" emscripten chromium nodejs python3 googletest
for tool in em++:emscripten chromium:chromium node:nodejs npm:nodejs; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "test-web: ${tool%%:*} not found; install the package ${tool#*:} (apt-get install ${tool#*:})" >&2
    exit 2
  fi
done

echo "== browser build (em++)"
if [ "$lighthouse" = 1 ]; then
  "$here/scripts/build-web.sh" --target page
  # The page alone, as it would be put on any web server, served as it is.
  served="$here/build/web-lighthouse"
  rm -rf "$served"
  cp -r "$here/build/web/page" "$served"
  if [ ! -d "$here/tests/web/lighthouse/node_modules/lighthouse" ]; then
    (cd "$here/tests/web/lighthouse" && npm ci --no-audit --no-fund --silent)
  fi
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$served" >"$here/build/web-lighthouse.log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  sleep 0.5
  echo "== Lighthouse (mobile, simulated slow 4G and 4x slower processor)"
  node "$here/tests/web/lighthouse/measure.mjs" "http://127.0.0.1:$port/index.html" \
    --json "$here/build/web-lighthouse.json"
  exit 0
fi
"$here/scripts/build-web.sh"
echo "== the core's tests under node"
ctest --test-dir "$here/build/web" --output-on-failure --no-tests=error

echo "== the desktop's pictures to compare with"
if [ ! -x "$desktop/house-escape" ]; then
  cmake -S "$here" -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=ON >/dev/null
  cmake --build "$desktop" --target house-escape
fi
rm -rf "$check"
mkdir -p "$check/desktop" "$check/pictures"
(cd "$check/desktop" && SDL_VIDEODRIVER=offscreen "$desktop/house-escape" --headless \
  --script "$here/tests/web/shots.txt" --store "$check/desktop/shots.db")

echo "== the page in headless Chromium"
# What the page serves: the build, the shipped scripts, a bad script, copies of the page
# without its game data or its code, one for the offline test, and one whose painting
# cannot be decoded.
site="$check/site"
mkdir -p "$site/page/tests/web" "$site/page/tests/web-bad" "$site/page-without-data" "$site/page-without-wasm" \
  "$site/page-offline" "$site/page-damaged-picture"
cp -r "$here/build/web/page/." "$site/page/"
cp -r "$here/tests/scripts" "$here/tests/dev_scripts" "$site/page/tests/"
cp "$here/tests/web/shots.txt" "$site/page/tests/web/"
printf 'wait 10\nfrobnicate the door\n' >"$site/page/tests/web-bad/unparsable.txt"
cp -r "$here/build/web/page/." "$site/page-without-data/"
rm "$site/page-without-data/house-escape.data" "$site/page-without-data/house-escape.data.gz"
cp -r "$here/build/web/page/." "$site/page-without-wasm/"
rm "$site/page-without-wasm/house-escape.wasm" "$site/page-without-wasm/house-escape.wasm.gz"
# A copy the offline test takes away from the server and then replaces by a new build.
cp -r "$here/build/web/page/." "$site/page-offline/"
cp -r "$here/build/web/page/." "$site/page-damaged-picture/"
python3 "$here/tests/web/damage_picture.py" "$site/page-damaged-picture" images/hall_painting.png
if [ ! -d "$here/tests/web/node_modules/puppeteer-core" ] || [ ! -d "$here/tests/web/node_modules/axe-core" ]; then
  (cd "$here/tests/web" && npm ci --no-audit --no-fund --silent)
fi

# A free port on 127.0.0.1, and the server stopped by its own id however this ends.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$check/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/page/index.html')" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
node "$here/tests/web/browser_tests.mjs" --base "http://127.0.0.1:$port/page/" --scripts "$here/tests/scripts" \
  --shots "$check/desktop" --out "$check/pictures" --page "$here/build/web/page" --site "$site" "$@"
