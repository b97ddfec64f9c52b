#!/usr/bin/env bash
# The game as players get it: makes the .deb from an already built tree, checks what the
# package declares and holds, unpacks it with `dpkg -x` into a scratch root and plays
# the unpacked game headless from a folder outside the source tree, on its own art.
#
#     tests/package/check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"

fail() {
  echo "package test: $*" >&2
  exit 1
}
for tool in cpack:cmake dpkg-deb:dpkg; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} not found; install the Debian package ${tool##*:}"
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/house-escape-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
case "$scratch/" in
  "$source_dir"/*) fail "the scratch folder $scratch is inside the source tree; set TMPDIR elsewhere" ;;
esac

echo "== package"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack could not make the package"
fi
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb="${debs[0]}"
echo "made $(basename "$deb")"

echo "== what the package declares"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
declared="$(tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/[ (].*//')"
for runtime in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0; do
  grep -qxF "$runtime" <<<"$declared" || fail "Depends does not name $runtime"
done

echo "== what the package holds"
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
wanted=(
  ./usr/bin/house-escape
  ./usr/share/applications/house-escape.desktop
  ./usr/share/house-escape/fonts/DejaVuSans.ttf
  ./usr/share/house-escape/fonts/DejaVuSans-Bold.ttf
  ./usr/share/house-escape/docs/walkthrough.html
)
for size in 32 64 128 256; do
  wanted+=("./usr/share/icons/hicolor/${size}x${size}/apps/house-escape.png")
done
for art in "$source_dir"/assets/*.json "$source_dir"/assets/images/*; do
  wanted+=("./usr/share/house-escape/${art#"$source_dir"/assets/}")
done
for path in "${wanted[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
share="$root/usr/share/house-escape"

# The entry starts the installed game by its name and shows the installed icon.
entry="$root/usr/share/applications/house-escape.desktop"
grep -qx 'Exec=house-escape' "$entry" || fail "the desktop entry does not start house-escape"
grep -qx 'Icon=house-escape' "$entry" || fail "the desktop entry does not name the house-escape icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
# Each icon is a PNG of its size: the width and height of its header chunk.
for size in 32 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/house-escape.png"
  read -r -a header <<<"$(od -An -tu1 -N24 "$icon" | tr '\n' ' ')"
  [ "${header[1]}-${header[2]}-${header[3]}" = "80-78-71" ] || fail "$icon is not a PNG"
  width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
  height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$icon is ${width}x${height}, not ${size}x${size}"
done

echo "== the unpacked game plays"
play="$scratch/play"
mkdir -p "$play"
cd "$play"
# Every shipped script, read from a copy in the scratch folder; each also checks that the
# game took its art from the unpacked package, and the offer's script that the
# walkthrough page it opens is the installed one.
for script in "$source_dir"/tests/scripts/*.txt; do
  name="$(basename "$script")"
  {
    echo "expect-log art library: $share"
    cat "$script"
    if [ "$name" = ads_and_offer.txt ]; then
      echo "expect-log open address: file://$share/docs/walkthrough.html (_blank)"
    fi
  } >"$play/$name"
done
# A title screenshot needs the installed fonts: it fails when they cannot be opened.
printf 'expect-log art library: %s\nwait 13600\nidle\nexpect root.label playpage\nscreenshot %s\n' \
  "$share" "$play/title.png" >"$play/title.txt"

run=("$root/usr/bin/house-escape" --headless)
tracer=()
if command -v strace >/dev/null; then
  tracer=(strace -f -qq -e trace=%file -o "$scratch/files.trace")
else
  echo "strace not found (Debian package strace): the art-library log line alone shows where the art came from"
fi
for script in "$play"/*.txt; do
  rm -f "$scratch/files.trace"
  "${tracer[@]}" "${run[@]}" --script "$script" --store "$play/$(basename "$script" .txt).db" ||
    fail "the installed game did not hold $(basename "$script")"
  if [ -f "$scratch/files.trace" ] && grep -F "\"$source_dir/" "$scratch/files.trace" >&2; then
    fail "the installed game opened files of the source tree playing $(basename "$script")"
  fi
done
[ -s "$play/title.png" ] || fail "no title screenshot"

echo "== a lone copy of the binary"
# Away from its share folder it finds no art, says how to name some, and never falls
# back to the source tree that is still on this machine.
mkdir -p "$scratch/lone/bin"
cp "$root/usr/bin/house-escape" "$scratch/lone/bin/"
status=0
"$scratch/lone/bin/house-escape" --headless --script "$play/title.txt" --store "$play/lone.db" \
  2>"$scratch/lone.err" || status=$?
[ "$status" = 2 ] || fail "a binary without its art ended with status $status, not 2"
grep -q -- "--assets DIR" "$scratch/lone.err" || fail "a binary without its art did not say to use --assets: $(cat "$scratch/lone.err")"
[ ! -e "$play/lone.db" ] || fail "a binary without its art opened its store"
# --assets still names the art folder.
"$scratch/lone/bin/house-escape" --headless --assets "$share" --script "$play/title.txt" --store "$play/lone.db" ||
  fail "--assets did not name the art folder"

echo "package test: $(basename "$deb") installs and plays"
