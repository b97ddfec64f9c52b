#!/usr/bin/env python3
"""Makes the browser page's files small at build time.

    pack_page.py art SOURCE_ROOT OUT_DIR
        The art library as the page's data holds it: the JSON compacted (each file parsed
        first, so a broken one stops the build naming it), the fonts cut to the characters
        the game's texts use in every language present (the art, the code, the catalogues),
        the pictures recompressed losslessly where that is smaller. Sounds stay out: the
        page fetches them after its first frame.

    pack_page.py page WEB_DIR PAGE_DIR ICON_DIR
        The page around the game: its scripts minified, its own texts in every language
        (page-lang.js), its HTML, style and manifest, the icons, and the service worker with the list of every file to keep offline under a
        cache named after the build (a new build, a new cache).
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# What the page's data leaves out of the art folder.
SKIPPED_SUFFIXES = ('.md', '.ogg')
SKIPPED_FOLDERS = ('sounds',)
# The page's big files, fetched packed.
PACKED = ('house-escape.wasm', 'house-escape.data')
# Files whose texts the game may draw, besides the art's JSON.
TEXT_SUFFIXES = ('.json', '.po', '.pot', '.cpp', '.h', '.txt')
# Not the game's texts: build trees, tests, the tools of others.
NOT_TEXTS = ('build', '.git', 'node_modules', 'tests', 'bench', 'docs', 'packaging', 'web')


def die(message):
    print('pack_page: ' + message, file=sys.stderr)
    sys.exit(1)


def unescape(text):
    """The characters behind \\uXXXX and \\UXXXXXXXX escapes, as code and JSON write them."""
    found = set()
    for m in re.finditer(r'\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})', text):
        found.add(chr(int(m.group(1) or m.group(2), 16)))
    return found


def characters_used(root):
    """Every character the game may draw: printable ASCII (typed text, numbers) and every
    character of the art, the code and the catalogues of every language present."""
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        top = rel.split(os.sep)[0]
        if top in NOT_TEXTS:
            dirs[:] = []
            continue
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        for name in files:
            if not name.endswith(TEXT_SUFFIXES):
                continue
            with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
                text = f.read()
            chars.update(text)
            chars.update(unescape(text))
    return {c for c in chars if c.isprintable() and c != '\ufffd'}


def compact_json(source, target):
    try:
        with open(source, encoding='utf-8') as f:
            data = json.load(f)
    except (ValueError, UnicodeDecodeError) as e:
        die(f'{source} is not valid JSON: {e}')
    with open(target, 'w', encoding='utf-8') as f:
        json.dump(data, f, ensure_ascii=False, separators=(',', ':'))


def subset_font(source, target, chars):
    try:
        from fontTools import subset
    except ImportError:
        die('fontTools is missing; install the package python3-fonttools (apt-get install python3-fonttools)')
    options = subset.Options()
    options.hinting = False          # the canvas draws without the font's hints
    options.desubroutinize = True
    options.layout_features = ['*']  # kerning and the rest, for the characters kept
    options.name_IDs = ['*']
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=''.join(sorted(chars)))
    subsetter.subset(font)
    subset.save_font(font, target, options)


def smaller_png(source, target):
    shutil.copyfile(source, target)
    tool = shutil.which('zopflipng')
    if not tool:
        print('pack_page: zopflipng not found, pictures stay as they are (apt-get install zopfli)')
        return
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, 'out.png')
        run = subprocess.run([tool, '-y', '--lossy_transparent=false', source, out], capture_output=True, text=True)
        if run.returncode == 0 and os.path.getsize(out) < os.path.getsize(source):
            shutil.copyfile(out, target)


def pack_art(root, out):
    source = os.path.join(root, 'assets')
    chars = characters_used(root)
    if os.path.isdir(out):
        shutil.rmtree(out)
    for folder, dirs, files in os.walk(source):
        rel = os.path.relpath(folder, source)
        dirs[:] = [d for d in dirs if not (rel == '.' and d in SKIPPED_FOLDERS)]
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for name in files:
            if name.endswith(SKIPPED_SUFFIXES):
                continue
            src, dst = os.path.join(folder, name), os.path.join(out, rel, name)
            lower = name.lower()
            if lower.endswith('.json'):
                compact_json(src, dst)
            elif lower.endswith(('.ttf', '.otf')):
                subset_font(src, dst, chars)
            elif lower.endswith('.png'):
                smaller_png(src, dst)
            else:
                shutil.copyfile(src, dst)
    with open(os.path.join(out, '.characters'), 'w', encoding='utf-8') as f:
        f.write(''.join(sorted(chars)))


def minify_js(source, target):
    tool = shutil.which('terser') or shutil.which('terserjs')
    if not tool:
        die('terser not found; install the package terser (apt-get install terser)')
    run = subprocess.run([tool, source, '--compress', '--mangle', '--ecma', '2020', '-o', target],
                         capture_output=True, text=True)
    if run.returncode != 0:
        die(f'terser could not minify {source}: {run.stderr.strip()}')


def page_words(web):
    """The page's own texts, as its scripts mark them: N_('...')."""
    found = set()
    for name in sorted(os.listdir(web)):
        if not name.endswith('.js'):
            continue
        with open(os.path.join(web, name), encoding='utf-8') as f:
            source = f.read()
        for m in re.finditer(r"N_\(\s*'((?:[^'\\\n]|\\.)*)'\s*\)", source):
            found.add(re.sub(r'\\(.)', lambda e: {'n': '\n', 't': '\t'}.get(e.group(1), e.group(1)), m.group(1)))
    return found


def catalogue(path):
    """A .po file's translations, {English: translation}, without fuzzy or obsolete entries."""
    entries, current, field, fuzzy = {}, {}, None, False

    def finish():
        if current.get('msgid') and current.get('msgstr') and not fuzzy:
            entries[current['msgid']] = current['msgstr']

    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line:
                finish()
                current, field, fuzzy = {}, None, False
            elif line.startswith('#,'):
                fuzzy = fuzzy or 'fuzzy' in line
            elif line.startswith('#'):
                continue
            elif line.startswith(('msgid ', 'msgstr ')):
                field, _, quoted = line.partition(' ')
                current[field] = json.loads(quoted)
            elif line.startswith('"') and field:
                current[field] += json.loads(line)
    finish()
    return entries


def page_catalogues(web, page):
    """page-lang.js: the page's own texts in every language of the art, read before the
    game runs (web/page_texts.js shows them)."""
    words = page_words(web)
    lang = os.path.join(web, '..', 'assets', 'lang')
    out = {}
    for name in sorted(os.listdir(lang)):
        if not name.endswith('.po'):
            continue
        code = name[:-3]
        known = catalogue(os.path.join(lang, name))
        missing = sorted(w for w in words if w not in known)
        if missing:
            print(f'pack_page: {name} does not translate the page\'s {missing}; they show in English',
                  file=sys.stderr)
        out[code] = {w: known[w] for w in sorted(words) if w in known}
    with open(os.path.join(page, 'page-lang.js'), 'w', encoding='utf-8') as f:
        f.write('window.houseEscapeCatalogues = ' + json.dumps(out, ensure_ascii=False, separators=(',', ':')) + ';\n')


def pack_page(web, page, icons):
    page_catalogues(web, page)
    for name in ('shell.js', 'page.js') + tuple(sorted(
            n for n in os.listdir(web) if n.endswith('.js') and n not in ('shell.js', 'page.js', 'sw.js'))):
        minify_js(os.path.join(web, name), os.path.join(page, name))
    for name in ('index.html', 'page.css', 'manifest.webmanifest'):
        shutil.copyfile(os.path.join(web, name), os.path.join(page, name))
    os.makedirs(os.path.join(page, 'icons'), exist_ok=True)
    for name in sorted(os.listdir(icons)):
        if name.endswith('.png'):
            shutil.copyfile(os.path.join(icons, name), os.path.join(page, 'icons', name))
    # The game's code and data also compressed, as files of their own: the page unpacks them
    # itself (DecompressionStream), so no server needs to compress anything. A browser that
    # cannot unpack fetches the files as they are.
    for name in PACKED:
        with open(os.path.join(page, name), 'rb') as f, open(os.path.join(page, name + '.gz'), 'wb') as out:
            out.write(gzip.compress(f.read(), compresslevel=9, mtime=0))
    # Everything the page serves, kept by the service worker; the build's name is the hash
    # of all of it, so a new build replaces the cache whole.
    kept = []
    for folder, _, files in os.walk(page):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), page).replace(os.sep, '/')
            if rel != 'sw.js' and not rel.startswith('tests/') and rel not in PACKED and not rel.endswith('.stamp'):
                kept.append(rel)
    kept.sort()
    digest = hashlib.sha256()
    for rel in kept:
        digest.update(rel.encode())
        with open(os.path.join(page, rel), 'rb') as f:
            digest.update(hashlib.sha256(f.read()).digest())
    build = digest.hexdigest()[:16]
    with open(os.path.join(web, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = worker.replace("'@BUILD@'", json.dumps(build)).replace("['@FILES@']", json.dumps(['./'] + kept))
    with open(os.path.join(page, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(worker)
    print(f'pack_page: build {build}, {len(kept)} files kept offline')


def main():
    if len(sys.argv) == 4 and sys.argv[1] == 'art':
        pack_art(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == 'page':
        pack_page(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        die('usage: pack_page.py art SOURCE_ROOT OUT_DIR | page WEB_DIR PAGE_DIR ICON_DIR')


if __name__ == '__main__':
    main()
