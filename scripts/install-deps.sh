#!/usr/bin/env bash
# Installs, with apt-get, whatever the game needs to build, run, test and package on Debian 12
# (dpkg-dev and file let the package read its dependencies from the binary; strace lets
# the package test watch which files the installed game opens; lintian, appstream,
# desktop-file-utils and man-db let it check the package, its AppStream listing, its
# desktop entry and its manual page as a distribution would; xdotool lets the window
# benchmark click its way to a house view; speech-dispatcher lets the speech tests run a
# private speech service; gettext extracts and merges the catalogues of
# texts, and a test runs its xgettext; fontTools, zopfli and terser make the browser
# page's files small); given package names, installs those of them
# that are missing instead.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libvorbis-dev libspeechd-dev
  libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool speech-dispatcher
  dpkg-dev file strace lintian appstream desktop-file-utils man-db gettext
  python3-fonttools zopfli terser
)
if [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
