"""The program's own bitmaps, icons and sounds."""
from PIL import Image, ImageDraw

import fonts
import formats

GREEN_KEY = (0, 255, 0)
WHITE_KEY = (255, 255, 255)
YELLOW = (255, 220, 40)


def keyed_text(img, xy, text, path, px, fill):
    """Text without smoothing, so no pixel mixes with the key colour."""
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    f = fonts.font(path, px)
    left, top, _, _ = f.getbbox(text)
    d.text((xy[0] - left, xy[1] - top), text, font=f, fill=fill)


def text_size(text, path, px):
    left, top, right, bottom = fonts.font(path, px).getbbox(text)
    return right - left, bottom - top


def clock_digits():
    """160: digits 0..9, 13 x 23 each, green transparent."""
    img = Image.new("RGB", (130, 23), GREEN_KEY)
    for d in range(10):
        w, h = text_size(str(d), fonts.RANK, 21)
        x, y = 13 * d + (13 - w) // 2, (23 - h) // 2
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            keyed_text(img, (x + dx, y + dy), str(d), fonts.RANK, 21, (0, 0, 0))
        keyed_text(img, (x, y), str(d), fonts.RANK, 21, YELLOW)
    return img


def plate(size, fill, text, px, text_fill, path=fonts.CJK):
    """A rounded plate on white (transparent) with centred text."""
    img = Image.new("RGB", size, WHITE_KEY)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), 6, fill=fill, outline=(60, 30, 0))
    w, h = text_size(text, path, px)
    f = fonts.font(path, px)
    left, top, _, _ = f.getbbox(text)
    d.text(((size[0] - w) // 2 - left, (size[1] - h) // 2 - top), text, font=f, fill=text_fill)
    return img


def auto_play_sign():
    """270: 108 x 30, white transparent."""
    return plate((108, 30), (220, 110, 0), "\u6258\u7ba1\u4e2d", 18, (255, 250, 230))


def badge_labels():
    """271: a 40 x 17 label at x 0 and a 34 x 17 label at x 40, white transparent."""
    img = Image.new("RGB", (74, 17), WHITE_KEY)
    for text, left, width in (("\u5e95\u5206", 0, 40), ("\u5206", 40, 34)):
        w, h = text_size(text, fonts.CJK, 15)
        keyed_text(img, (left + (width - w) // 2, (17 - h) // 2), text, fonts.CJK, 15, YELLOW)
    return img


def badge_digits():
    """272: digit d at x 30 d, each glyph 13 x 21, white transparent."""
    img = Image.new("RGB", (300, 21), WHITE_KEY)
    for d in range(10):
        w, h = text_size(str(d), fonts.RANK, 19)
        keyed_text(img, (30 * d + (13 - w) // 2, (21 - h) // 2), str(d), fonts.RANK, 19, YELLOW)
    return img


def card_mark(face, fill):
    """273 / 274: 60 x 45 sign of a special card, white transparent."""
    img = Image.new("RGB", (60, 45), WHITE_KEY)
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, 59, 44), fill=fill, outline=(40, 40, 40))
    d.rounded_rectangle((18, 6, 41, 38), 3, fill=(250, 250, 250), outline=(40, 40, 40))
    for text, path, px, y in ((face, fonts.RANK, 13, 9), ("\u2660", fonts.PIP, 14, 23)):
        w, h = text_size(text, path, px)
        f = fonts.font(path, px)
        left, top, _, _ = f.getbbox(text)
        d.text((30 - w // 2 - left, y - top), text, font=f, fill=(16, 16, 16))
    return img


def portrait():
    """162: the stand-in portrait, 32 x 32."""
    img = Image.new("RGB", (32, 32), (120, 150, 190))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 20, 27, 44), fill=(60, 80, 120))
    d.ellipse((10, 5, 21, 17), fill=(60, 80, 120))
    d.rectangle((0, 0, 31, 31), outline=(40, 60, 100))
    return img


def program_icon(size):
    """151: two fanned cards, 32 x 32 or 16 x 16, with alpha."""
    big = 128
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    for angle, pip, colour, shift in ((18, "\u2660", (16, 16, 16), -22), (-12, "\u2665", (200, 0, 0), 20)):
        card = Image.new("RGBA", (64, 90), (0, 0, 0, 0))
        d = ImageDraw.Draw(card)
        d.rounded_rectangle((0, 0, 63, 89), 10, fill=(255, 255, 255, 255), outline=(40, 40, 40, 255), width=5)
        glyph = fonts.render(pip, fonts.PIP, 56, colour)
        card.alpha_composite(glyph, ((64 - glyph.size[0]) // 2, (90 - glyph.size[1]) // 2))
        turned = card.rotate(angle, resample=Image.Resampling.BICUBIC, expand=True)
        img.alpha_composite(turned, ((big - turned.size[0]) // 2 + shift, (big - turned.size[1]) // 2))
    return img.resize((size, size), Image.Resampling.LANCZOS)


def face_icon():
    """152: the chat's emoticon button, 16 x 16."""
    big = 64
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((2, 2, 61, 61), fill=(255, 210, 40, 255), outline=(150, 90, 0, 255), width=4)
    d.ellipse((19, 18, 27, 30), fill=(60, 30, 0, 255))
    d.ellipse((37, 18, 45, 30), fill=(60, 30, 0, 255))
    d.arc((14, 20, 50, 50), 20, 160, fill=(60, 30, 0, 255), width=5)
    return img.resize((16, 16), Image.Resampling.LANCZOS)


BITMAPS = [
    (160, "clock_digits.bmp", clock_digits),
    (162, "portrait.bmp", portrait),
    (270, "auto_play.bmp", auto_play_sign),
    (271, "badge_labels.bmp", badge_labels),
    (272, "badge_digits.bmp", badge_digits),
    (273, "mark_a.bmp", lambda: card_mark("2", (250, 200, 40))),
    (274, "mark_b.bmp", lambda: card_mark("K", (120, 190, 240))),
]

ICONS = [
    (151, "program.ico", lambda: [program_icon(32), program_icon(16)]),
    (152, "face.ico", lambda: [face_icon()]),
]

C5, E5, G5, C6, E6, G6 = 523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0
A4, F4, D4 = 440.0, 349.23, 293.66

SOUNDS = [
    (2000, lambda p: formats.save_noise(p, 0.06, 2000)),
    (2001, lambda p: formats.save_tones(p, [(G5, 0.08)])),
    (2004, lambda p: formats.save_tones(p, [(C5, 0.06), (E5, 0.06), (G5, 0.1)])),
    (2009, lambda p: formats.save_tones(p, [(E5, 0.08), (G5, 0.12)])),
    (2012, lambda p: formats.save_tones(p, [(A4, 0.1)], 0.3)),
    (2013, lambda p: formats.save_tones(p, [(A4, 0.18), (F4, 0.18), (D4, 0.3)])),
    (2014, lambda p: formats.save_tones(p, [(C5, 0.12), (E5, 0.12), (G5, 0.12), (C6, 0.3)])),
    (2016, lambda p: formats.save_tones(p, [(C6, 0.08), (G5, 0.08), (C6, 0.08), (G6, 0.2)])),
    (2017, lambda p: formats.save_tones(p, [(E5, 0.15), (E5, 0.2)])),
    (29000, lambda p: formats.save_tones(p, [(G6, 0.2)])),
    (29001, lambda p: formats.save_tones(p, [(C6, 0.08)])),
    (29002, lambda p: formats.save_tones(p, [(C6, 0.08)])),
    (29003, lambda p: formats.save_tones(p, [(C6, 0.08)])),
    (29010, lambda p: formats.save_noise(p, 0.02, 29010, 0.3)),
    (29012, lambda p: formats.save_tones(p, [(E6, 0.1), (C6, 0.1), (E6, 0.1), (C6, 0.15)])),
    (29013, lambda p: formats.save_tones(p, [(C6, 0.1), (E6, 0.15)])),
    (29014, lambda p: formats.save_tones(p, [(E5, 0.12)])),
    (29015, lambda p: formats.save_tones(p, [(G5, 0.1), (E6, 0.15)])),
]
