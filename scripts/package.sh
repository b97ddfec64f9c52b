#!/usr/bin/env bash
# Builds the Debian package of the game, build/package/house-escape_VERSION_ARCH.deb,
# after installing with apt-get whatever is missing. Install the package with
#     sudo apt install ./build/package/house-escape_*.deb
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
"$here/scripts/install-deps.sh"

out="$here/build/package"
echo "== build"
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DESCAPE_BENCHMARKS=OFF >/dev/null
cmake --build "$out" -j "$jobs"
echo "== package"
rm -f "$out"/*.deb
(cd "$out" && cpack --config "$out/CPackConfig.cmake" -B "$out" >/dev/null)
echo "package: $(ls "$out"/*.deb)"
