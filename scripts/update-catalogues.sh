#!/usr/bin/env bash
# Gathers every text a player reads into the template po/house-escape.pot (the art's
# texts through tools/extract_art_texts, the code's texts marked N_("...") and the
# page's marked N_('...') in web/*.js through gettext's xgettext) and merges it into each
# catalogue of assets/lang/: new texts come in untranslated, changed ones marked fuzzy
# (the game uses neither until a translator fills them in and takes the mark away). Run it after changing or merging texts, then
# translate what it reports and run build/dev/make_walkthrough.
#
#   scripts/update-catalogues.sh [BUILD_DIR]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
"$(dirname "$0")/install-deps.sh" gettext
cmake --build "$build" --target extract_art_texts >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/extract_art_texts" assets "$work/art.pot"
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$work/files"
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=N_ --add-location=file --no-wrap \
  --package-name=house-escape --files-from="$work/files" --output="$work/code.pot"
# The page's own texts, marked N_('...') in its scripts.
find web -maxdepth 1 -name '*.js' | LC_ALL=C sort > "$work/page-files"
xgettext --language=JavaScript --from-code=UTF-8 --keyword= --keyword=N_ --add-location=file --no-wrap \
  --package-name=house-escape --files-from="$work/page-files" --output="$work/page.pot"
msgcat --use-first --no-wrap --sort-by-file "$work/code.pot" "$work/page.pot" "$work/art.pot" --output-file=po/house-escape.pot
# No creation date: a run that changes no text changes no file.
sed -i '/^"POT-Creation-Date:/d' po/house-escape.pot

for po in assets/lang/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --no-wrap "$po" po/house-escape.pot
  untranslated=$(msgattrib --untranslated --no-obsolete "$po" | grep -c '^msgid ' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid ' || true)
  # The header counts as one entry in each list where there is anything at all.
  echo "update-catalogues: $po: $(( untranslated > 0 ? untranslated - 1 : 0 )) untranslated, $(( fuzzy > 0 ? fuzzy - 1 : 0 )) fuzzy"
done
