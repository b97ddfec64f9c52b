#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test (among them
# the package test: the .deb made from this build, unpacked and played), then builds the
# tests again with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
"$here/scripts/install-deps.sh"

# No display is needed: the headless runner and the pixel tests render offscreen.
export SDL_VIDEODRIVER=offscreen
# install-deps.sh installed speech-dispatcher: the speech tests must run, not skip.
export ESCAPE_NEED_SPEECH_SERVICE=1

echo "== build (warnings as errors)"
cmake -S "$here" -B "$here/build/ci" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=ON >/dev/null
cmake --build "$here/build/ci" -j "$jobs"
echo "== tests"
ctest --test-dir "$here/build/ci" --output-on-failure -j "$jobs"

"$here/scripts/test-web.sh"

echo "== build (address and undefined-behaviour sanitizers)"
cmake -S "$here" -B "$here/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DESCAPE_WERROR=ON -DESCAPE_SANITIZE=ON \
  -DESCAPE_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build/asan" -j "$jobs"
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build/asan" --output-on-failure -j "$jobs"
