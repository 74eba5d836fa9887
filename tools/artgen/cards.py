"""The card-face library's pictures: faces in three sizes, their masks and
the backs. Card id c: suit c / 13 (diamonds, clubs, hearts, spades), face
by c % 13 (0 is the 2, then 3 .. K, A)."""
from PIL import Image, ImageDraw

import fonts

FACES = ["2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"]
SUITS = ["\u2666", "\u2663", "\u2665", "\u2660"]
RED = (200, 0, 0)
BLACK = (16, 16, 16)
BORDER = (70, 70, 70)
WHITE = (255, 255, 255)
COURT = (250, 236, 190)

FACE_BASE, LANDSCAPE_BASE, PORTRAIT_BASE = 28600, 28660, 28720
MASK_FACE, MASK_LANDSCAPE, MASK_PORTRAIT = 28597, 28598, 28599
BACKS = [(28788, "face"), (28789, "landscape"), (28790, "portrait"), (28791, "landscape"), (28792, "portrait")]
SIZES = {"face": (71, 96), "landscape": (68, 50), "portrait": (50, 68)}
RADIUS = {"face": 6, "portrait": 4}


def colour(card):
    return RED if card // 13 in (0, 2) else BLACK


def outline(size, radius):
    """The card's shape: 255 inside, 0 in the cut corners."""
    shape = Image.new("L", size, 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius, fill=255)
    return shape


def mask_of(shape):
    return shape.point(lambda v: 0 if v else 255).convert("1")


def blank(size, radius, fill=WHITE):
    img = Image.new("RGB", size, WHITE)
    ImageDraw.Draw(img).rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius, fill=fill, outline=BORDER)
    return img


def index_block(card, width, rank_px, pip_px):
    """Rank above suit, fitted into width columns; transparent background."""
    rank = fonts.fit_text(FACES[card % 13], fonts.RANK, rank_px, width, colour(card))
    pip = fonts.fit_text(SUITS[card // 13], fonts.PIP, pip_px, width, colour(card))
    block = Image.new("RGBA", (width, rank.size[1] + 1 + pip.size[1]), (0, 0, 0, 0))
    block.alpha_composite(rank, ((width - rank.size[0]) // 2, 0))
    block.alpha_composite(pip, ((width - pip.size[0]) // 2, rank.size[1] + 1))
    return block


def put_indices(img, block, x, y):
    """The index at the top left and, turned half round, at the bottom right."""
    w, h = img.size
    canvas = img.convert("RGBA")
    canvas.alpha_composite(block, (x, y))
    turned = block.rotate(180)
    canvas.alpha_composite(turned, (w - x - block.size[0], h - y - block.size[1]))
    return canvas.convert("RGB")


# Pip centres for the numbered faces, as fractions of the pip area; a pip
# below the middle is drawn turned round.
PIPS = {
    "A": [(0.5, 0.5)],
    "2": [(0.5, 0.0), (0.5, 1.0)],
    "3": [(0.5, 0.0), (0.5, 0.5), (0.5, 1.0)],
    "4": [(0, 0), (1, 0), (0, 1), (1, 1)],
    "5": [(0, 0), (1, 0), (0.5, 0.5), (0, 1), (1, 1)],
    "6": [(0, 0), (1, 0), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    "7": [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    "8": [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0.5, 0.75), (0, 1), (1, 1)],
    "9": [(0, 0), (1, 0), (0, 1 / 3), (1, 1 / 3), (0.5, 0.5), (0, 2 / 3), (1, 2 / 3), (0, 1), (1, 1)],
    "10": [(0, 0), (1, 0), (0.5, 1 / 6), (0, 1 / 3), (1, 1 / 3), (0, 2 / 3), (1, 2 / 3), (0.5, 5 / 6), (0, 1), (1, 1)],
}


def draw_centre(img, card, area, pip_px, court_px):
    """Pips of a numbered face or the framed letter of a court card inside area."""
    left, top, right, bottom = area
    face = FACES[card % 13]
    canvas = img.convert("RGBA")
    if face in PIPS:
        size = pip_px * (2 if face == "A" else 1)
        pip = fonts.fit_text(SUITS[card // 13], fonts.PIP, size, right - left, colour(card))
        pw, ph = pip.size
        for fx, fy in PIPS[face]:
            cx = left + fx * (right - left - pw)
            cy = top + fy * (bottom - top - ph)
            glyph = pip.rotate(180) if fy > 0.5 else pip
            canvas.alpha_composite(glyph, (int(round(cx)), int(round(cy))))
    else:
        d = ImageDraw.Draw(canvas)
        d.rectangle(area, fill=COURT, outline=colour(card))
        letter = fonts.fit_text(face, fonts.RANK, court_px, right - left - 4, colour(card))
        pip = fonts.fit_text(SUITS[card // 13], fonts.PIP, court_px * 2 // 3, right - left - 4, colour(card))
        mid = (left + right + 1) // 2
        lh, ph = letter.size[1], pip.size[1]
        y = top + (bottom - top + 1 - lh - ph - 2) // 2
        canvas.alpha_composite(letter, (mid - letter.size[0] // 2, y))
        canvas.alpha_composite(pip, (mid - pip.size[0] // 2, y + lh + 2))
    return canvas.convert("RGB")


def face(card):
    """71 x 96: the index within the 13 columns that an overlapped card shows."""
    img = blank(SIZES["face"], RADIUS["face"])
    img = put_indices(img, index_block(card, 11, 13, 10), 2, 4)
    if FACES[card % 13] in ("J", "Q", "K"):
        return draw_centre(img, card, (15, 12, 55, 83), 0, 26)
    return draw_centre(img, card, (17, 12, 54, 84), 12, 0)


def portrait(card):
    """50 x 68: the index within the 9 columns that a tightly spread side hand shows."""
    img = blank(SIZES["portrait"], RADIUS["portrait"])
    img = put_indices(img, index_block(card, 8, 10, 8), 1, 2)
    face_text = FACES[card % 13]
    if face_text in ("J", "Q", "K"):
        return draw_centre(img, card, (11, 10, 38, 57), 0, 20)
    canvas = img.convert("RGBA")
    pip = fonts.fit_text(SUITS[card // 13], fonts.PIP, 26, 28, colour(card))
    canvas.alpha_composite(pip, ((50 - pip.size[0]) // 2, (68 - pip.size[1]) // 2))
    return canvas.convert("RGB")


def landscape(card):
    """68 x 50: the portrait turned a quarter clockwise, so each index lies in
    the strip that a side hand shows (top for the left seat, bottom for the
    right) with its top towards the table's centre."""
    return portrait(card).transpose(Image.Transpose.ROTATE_270)


def back(kind):
    w, h = SIZES[kind] if kind != "landscape" else SIZES["portrait"]
    radius = RADIUS["face" if kind == "face" else "portrait"]
    img = blank((w, h), radius)
    d = ImageDraw.Draw(img)
    inner = (3, 3, w - 4, h - 4)
    d.rectangle(inner, fill=(24, 52, 140))
    step = 6
    for k in range(-h, w + h, step):
        d.line((inner[0] + k, inner[1], inner[0] + k + (inner[3] - inner[1]), inner[3]), fill=(70, 110, 200))
        d.line((inner[0] + k, inner[3], inner[0] + k + (inner[3] - inner[1]), inner[1]), fill=(70, 110, 200))
    # Lines spill over the frame; restore the white margin and the border.
    d.rectangle((inner[0] - 1, inner[1] - 1, inner[2] + 1, inner[3] + 1), outline=WHITE)
    for x in list(range(0, inner[0] - 1)) + list(range(inner[2] + 2, w)):
        d.line((x, 0, x, h - 1), fill=WHITE)
    for y in list(range(0, inner[1] - 1)) + list(range(inner[3] + 2, h)):
        d.line((0, y, w - 1, y), fill=WHITE)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius, outline=BORDER)
    d.rectangle(inner, outline=(12, 30, 90))
    if kind == "landscape":
        img = img.transpose(Image.Transpose.ROTATE_270)
    return img


def masks():
    face_shape = outline(SIZES["face"], RADIUS["face"])
    portrait_shape = outline(SIZES["portrait"], RADIUS["portrait"])
    return {
        MASK_FACE: mask_of(face_shape),
        MASK_PORTRAIT: mask_of(portrait_shape),
        MASK_LANDSCAPE: mask_of(portrait_shape.transpose(Image.Transpose.ROTATE_270)),
    }


def apply_mask(img, mask):
    """Cut corners are black, so the pictures stay right even where a plain copy is used."""
    black = Image.new("RGB", img.size, (0, 0, 0))
    return Image.composite(black, img, mask.convert("L"))


def pictures():
    """(resource id, kind, image): every bitmap of the library."""
    m = masks()
    out = [(i, "mask", img) for i, img in sorted(m.items())]
    for c in range(52):
        out.append((FACE_BASE + c, "bitmap", apply_mask(face(c), m[MASK_FACE])))
        out.append((LANDSCAPE_BASE + c, "bitmap", apply_mask(landscape(c), m[MASK_LANDSCAPE])))
        out.append((PORTRAIT_BASE + c, "bitmap", apply_mask(portrait(c), m[MASK_PORTRAIT])))
    mask_for = {"face": MASK_FACE, "landscape": MASK_LANDSCAPE, "portrait": MASK_PORTRAIT}
    for rid, kind in BACKS:
        out.append((rid, "bitmap", apply_mask(back(kind), m[mask_for[kind]])))
    return sorted(out, key=lambda e: e[0])
