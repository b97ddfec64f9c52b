#!/usr/bin/env bash
# The game as players get it: makes the .deb from an already built tree, checks what the
# package declares and holds, that Debian's checker (lintian), the AppStream and desktop
# entry validators and man accept it, unpacks it with `dpkg -x` into a scratch root and
# plays the unpacked game headless from a folder outside the source tree, on its own art.
#
#     tests/package/check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"

fail() {
  echo "package test: $*" >&2
  exit 1
}
# png_size FILE WxH: FILE is a PNG of that size, read from its header chunk.
png_size() {
  local header width height
  [ -f "$1" ] || fail "no $1"
  read -r -a header <<<"$(od -An -tu1 -N24 "$1" | tr '\n' ' ')"
  [ "${header[1]}-${header[2]}-${header[3]}" = "80-78-71" ] || fail "$1 is not a PNG"
  width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
  height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
  [ "${width}x${height}" = "$2" ] || fail "$1 is ${width}x${height}, not $2"
}
for tool in cpack:cmake dpkg-deb:dpkg lintian:lintian appstreamcli:appstream desktop-file-validate:desktop-file-utils \
  man:man-db mandb:man-db; do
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
for runtime in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  grep -qxF "$runtime" <<<"$declared" || fail "Depends does not name $runtime"
done

# Speech is loaded at run time, so dpkg-shlibdeps cannot see it: the package recommends it.
recommends="$(dpkg-deb -f "$deb" Recommends)"
echo "Recommends: $recommends"
tr ',' '\n' <<<"$recommends" | sed -e 's/^ *//' -e 's/[ (].*//' | grep -qxF speech-dispatcher ||
  fail "Recommends does not name speech-dispatcher, which --speak needs"
grep -qxF -e speech-dispatcher -e libspeechd2 <<<"$declared" &&
  fail "Depends names the speech service; the game must install and play without it"

version="$(dpkg-deb -f "$deb" Version)"
# Every line of the long description fits an 80-column terminal.
if dpkg-deb -f "$deb" Description | awk 'length > 80 { print; bad = 1 } END { exit !bad }' >&2; then
  fail "a line of the package's description is longer than 80 characters"
fi

echo "== lintian"
# No error and no warning; the informational tags that stay are each named in the
# README with the reason they stay.
lintian_out="$scratch/lintian.txt"
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" >"$lintian_out" 2>"$scratch/lintian.err" || lintian_status=$?
cat "$lintian_out"
if grep -q '^[EW]: ' "$lintian_out" || [ "$lintian_status" != 0 ]; then
  cat "$scratch/lintian.err" >&2
  fail "lintian reports errors or warnings (status $lintian_status)"
fi
for tag in $(sed -n 's/^[IP]: [^ ]* \([a-z0-9-]*\).*/\1/p' "$lintian_out" | sort -u); do
  grep -qF "\`$tag\`" "$source_dir/README.md" || fail "lintian's informational tag $tag is not named in the README"
done

echo "== what the package holds"
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
metainfo=./usr/share/metainfo/com.example.house_escape.metainfo.xml
wanted=(
  ./usr/games/house-escape
  ./usr/share/applications/house-escape.desktop
  ./usr/share/house-escape/fonts/DejaVuSans.ttf
  ./usr/share/house-escape/fonts/DejaVuSans-Bold.ttf
  ./usr/share/house-escape/docs/walkthrough.html
  ./usr/share/doc/house-escape/copyright
  ./usr/share/doc/house-escape/changelog.gz
  ./usr/share/man/man6/house-escape.6.gz
  "$metainfo"
)
for size in 32 64 128 256; do
  wanted+=("./usr/share/icons/hicolor/${size}x${size}/apps/house-escape.png")
done
# Every file of the art library, whatever its folder (the fonts come from their package,
# the format notes are for artists).
while IFS= read -r art; do
  wanted+=("./usr/share/house-escape/${art#"$source_dir"/assets/}")
done < <(find "$source_dir/assets" -type f ! -name FORMAT.md ! -path "$source_dir/assets/fonts/*" | sort)
for path in "${wanted[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
! grep -q '^\./usr/bin/' <<<"$contents" || fail "the package puts files in /usr/bin; a game goes to /usr/games"

root="$scratch/root"
dpkg -x "$deb" "$root"
share="$root/usr/share/house-escape"
game="$root/usr/games/house-escape"

# The fonts are fonts-dejavu-core's own files, reached by relative links.
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  link="$share/fonts/$font"
  [ -L "$link" ] || fail "$font is shipped as a file, not a link to fonts-dejavu-core"
  [ "$(readlink "$link")" = "../../fonts/truetype/dejavu/$font" ] ||
    fail "$font links to $(readlink "$link"), not to fonts-dejavu-core's file"
done
# The dependency stands in the scratch root as it is installed on this machine, so the
# unpacked game opens the fonts through its links as an installed one does.
[ -f "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" ] ||
  fail "fonts-dejavu-core is not installed here, so the unpacked game has no fonts"
[ -e "$root/usr/share/fonts" ] || ln -s /usr/share/fonts "$root/usr/share/fonts"

echo "== copyright and changelog"
copyright="$root/usr/share/doc/house-escape/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable (no Format: line)"
# Every licence a Files paragraph names has its text: its own or a stand-alone paragraph.
awk '
  /^Files:/ { files = 1; next }
  /^License:/ { name = $2; if (files) { used[name] = 1; lic = name } else { text[name] = 1 }; next }
  /^ / && lic != "" { text[lic] = 1; next }
  /^$/ { files = 0; lic = "" }
  END { for (n in used) if (!(n in text)) { print "no text for the licence " n; bad = 1 }; exit bad }
' "$copyright" >&2 || fail "the copyright file names a licence without its text"
grep -qF "$(sed -n 3p "$source_dir/LICENSE")" "$copyright" || fail "the copyright file does not carry the game's LICENSE"
changelog_version="$(zcat "$root/usr/share/doc/house-escape/changelog.gz" | sed -n '1s/^house-escape (\([^)]*\)).*/\1/p')"
[ "$changelog_version" = "$version" ] || fail "the changelog's last entry is $changelog_version, the package $version"

echo "== AppStream metainfo"
appstreamcli validate --no-net --pedantic "$root/$metainfo" || fail "appstreamcli does not accept the metainfo"
# The whole tree as a software centre reads it: the listing with its desktop entry and icon.
appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli does not accept the installed tree"
grep -qF '<launchable type="desktop-id">house-escape.desktop</launchable>' "$root/$metainfo" ||
  fail "the metainfo does not name the desktop entry house-escape.desktop"
grep -qF "<release version=\"$version\"" "$root/$metainfo" || fail "the metainfo has no release $version"
# Each screenshot it names was played at build time, at the size it states.
shots="$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\([^/<]*\)</image>.*|\3 \1 \2|p' "$root/$metainfo")"
[ -n "$shots" ] || fail "the metainfo names no screenshot"
while read -r shot width height; do
  png_size "$build/screenshots/$shot" "${width}x${height}"
done <<<"$shots"
[ "$(grep -c '<caption>' "$root/$metainfo")" = "$(wc -l <<<"$shots")" ] || fail "a screenshot has no caption"

echo "== desktop entry"
# The entry starts the installed game by its path and shows the installed icon.
entry="$root/usr/share/applications/house-escape.desktop"
grep -qx 'Exec=/usr/games/house-escape' "$entry" || fail "the desktop entry does not start /usr/games/house-escape"
grep -qx 'Icon=house-escape' "$entry" || fail "the desktop entry does not name the house-escape icon"
desktop-file-validate "$entry" || fail "desktop-file-validate does not accept the desktop entry"
for size in 32 64 128 256; do
  png_size "$root/usr/share/icons/hicolor/${size}x${size}/apps/house-escape.png" "${size}x${size}"
done

echo "== manual page"
page="$root/usr/share/man/man6/house-escape.6.gz"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$scratch/man.txt")" ||
  fail "man cannot show the manual page: $warnings"
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
mandb -q "$root/usr/share/man" || fail "mandb could not index the manual pages"
man -M "$root/usr/share/man" -k house | grep -q '^house-escape (6) *- ' || fail "man -k house does not list house-escape(6)"
# Every option the game's own help names is explained in the page.
for option in $("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" "$scratch/man.txt" || fail "the manual page does not name $option"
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

run=("$game" --headless)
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
cp "$game" "$scratch/lone/bin/"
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
