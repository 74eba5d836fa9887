#!/usr/bin/env python3
"""Makes every picture and sound of the client from code: the card-face
library's bitmaps and resource script, the program's bitmaps, icons and
sounds, the default skin and the image-loading test files. The same sources
always give the same bytes.

    artgen.py --list OUT        prints the files it would write, one a line
    artgen.py OUT               writes them under OUT
"""
import io
import os
import sys

# The source tree stays as it is: no byte-code caches beside the sources.
sys.dont_write_bytecode = True

from PIL import Image

import cards
import formats
import pictures
import skin

CARD_LIBRARY_RC = "cardfaces/CardFaces.rc"


def card_files():
    files = {}
    lines = ["// Made by the art generator: the card-face library's bitmaps.\r\n"]
    for rid, kind, img in cards.pictures():
        name = "cardfaces/%s_%d.bmp" % ("mask" if kind == "mask" else "card", rid)
        save = formats.save_mask if kind == "mask" else formats.save_bmp24
        files[name] = (lambda s, i: lambda p: s(i, p))(save, img)
        lines.append('%d BITMAP "%s"\r\n' % (rid, os.path.basename(name)))
    files[CARD_LIBRARY_RC] = lambda p: open(p, "wb").write("".join(lines).encode("ascii"))
    return files


def program_files():
    files = {}
    for rid, name, make in pictures.BITMAPS:
        files["program/" + name] = (lambda m: lambda p: formats.save_bmp24(m(), p))(make)
    for rid, name, make in pictures.ICONS:
        files["program/" + name] = (lambda m: lambda p: formats.save_ico(m(), p))(make)
    for rid, make in pictures.SOUNDS:
        files["program/sound_%d.wav" % rid] = make
    return files


def fixture_files():
    """Files only the image-loading tests read: a JPEG and a cut-off PNG."""
    def jpeg(p):
        img = Image.new("RGB", (40, 24), (200, 40, 40))
        img.paste((40, 40, 200), (20, 0, 40, 24))
        img.save(p, format="JPEG", quality=95)

    def broken_png(p):
        buf = io.BytesIO()
        skin.ready_picture().save(buf, format="PNG")
        data = buf.getvalue()
        with open(p, "wb") as f:
            f.write(data[: len(data) // 2])

    return {"fixtures/halves.jpg": jpeg, "fixtures/broken.png": broken_png}


def all_files():
    files = {}
    files.update(card_files())
    files.update(program_files())
    files.update({"skins/skin1/" + n: w for n, w in skin.files().items()})
    files.update(fixture_files())
    return files


def main(argv):
    listing = len(argv) == 3 and argv[1] == "--list"
    if not listing and len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[-1]
    files = all_files()
    for name in sorted(files):
        path = os.path.join(out, name)
        if listing:
            print(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        files[name](path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
