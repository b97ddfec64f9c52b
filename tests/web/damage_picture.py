#!/usr/bin/env python3
"""Damages one PNG inside a copy of the page's packaged game data past its header (in both
the plain and the packed copy): the core's header check still passes, and only the page's
decoding can find the fault.

    damage_picture.py PAGE_DIR images/hall_painting.png
"""
import gzip
import pathlib
import re
import sys

PNG_HEADER = 8 + 25  # the signature and the IHDR chunk


def main():
    page, picture = pathlib.Path(sys.argv[1]), sys.argv[2]
    found = re.search(r'"filename":"/assets/%s","start":(\d+),"end":(\d+)' % re.escape(picture),
                      (page / "house-escape.js").read_text())
    if not found:
        sys.exit("damage_picture: %s is not in the game data of %s" % (picture, page))
    start, end = int(found.group(1)), int(found.group(2))
    data = bytearray((page / "house-escape.data").read_bytes())
    if data[start:start + 8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("damage_picture: %s is not a PNG at %d in the game data" % (picture, start))
    data[start + PNG_HEADER:end] = bytes(end - start - PNG_HEADER)
    (page / "house-escape.data").write_bytes(data)
    # The page fetches the data packed where the browser can unpack it.
    (page / "house-escape.data.gz").write_bytes(gzip.compress(bytes(data), mtime=0))


if __name__ == "__main__":
    main()
