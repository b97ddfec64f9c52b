#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DESCAPE_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build/release" --target house-escape
exec "$here/build/release/house-escape" "$@"
