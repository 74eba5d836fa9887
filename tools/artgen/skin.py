"""The default skin: skin.ini and the files it and the table name."""
from PIL import Image, ImageDraw

import fonts
import formats

TABLE = (0, 90, 40)
MAGENTA = (255, 0, 255)


def lcg(seed):
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state >> 16


def table_cloth():
    """64 x 64 felt around the table colour; every pixel on its own, so tiles meet unseen."""
    img = Image.new("RGB", (64, 64))
    rnd = lcg(64)
    px = img.load()
    for y in range(64):
        for x in range(64):
            v = next(rnd) % 13 - 6
            px[x, y] = (TABLE[0], TABLE[1] + v, TABLE[2] + v // 2)
    return img


def operate_tile():
    """16 x 50: the operation bar, light at the top and darker below."""
    img = Image.new("RGB", (16, 50))
    d = ImageDraw.Draw(img)
    for y in range(50):
        t = y / 49
        d.line((0, y, 15, y), fill=(int(70 - 40 * t), int(140 - 60 * t), int(90 - 40 * t)))
    d.line((0, 49, 15, 49), fill=(10, 40, 20))
    return img


def corner():
    """5 x 5, magenta transparent: rounds the bar's top-right corner by
    covering what lies outside a quarter circle with the frame's dark green."""
    img = Image.new("RGB", (5, 5), MAGENTA)
    for x in range(5):
        for y in range(5):
            if x * x + (4 - y) * (4 - y) > 20:
                img.putpixel((x, y), (16, 40, 24))
    return img


def splitter(size, vertical):
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    w, h = size
    n = w if vertical else h
    for i in range(n):
        t = abs(i - (n - 1) / 2) / max((n - 1) / 2, 1)
        c = (int(40 + 50 * (1 - t)), int(90 + 70 * (1 - t)), int(50 + 40 * (1 - t)))
        if vertical:
            d.line((i, 0, i, h - 1), fill=c)
        else:
            d.line((0, i, w - 1, i), fill=c)
    return img


def icon_canvas():
    return Image.new("RGBA", (64, 64), (0, 0, 0, 0))


def arrow(pointing_left):
    img = icon_canvas()
    d = ImageDraw.Draw(img)
    pts = [(52, 8), (12, 32), (52, 56)] if pointing_left else [(12, 8), (52, 32), (12, 56)]
    d.polygon(pts, fill=(255, 220, 40, 255), outline=(90, 60, 0, 255))
    return img.resize((16, 16), Image.Resampling.LANCZOS)


def count_icon():
    """Bars of falling height: sort by how often a rank is held."""
    img = icon_canvas()
    d = ImageDraw.Draw(img)
    for i, h in enumerate((52, 38, 24)):
        x = 6 + i * 19
        d.rectangle((x, 60 - h, x + 14, 60), fill=(255, 220, 40, 255), outline=(90, 60, 0, 255), width=2)
    return img.resize((16, 16), Image.Resampling.LANCZOS)


def suit_icon():
    """Two suit signs: pick the next suit."""
    img = icon_canvas()
    for text, colour, xy in (("\u2665", (220, 0, 0), (0, 4)), ("\u2660", (20, 20, 20), (26, 22))):
        glyph = fonts.render(text, fonts.PIP, 40, colour)
        img.alpha_composite(glyph, xy)
    return img.resize((16, 16), Image.Resampling.LANCZOS)


def skin_icon():
    img = icon_canvas()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, 59, 59), 10, fill=TABLE + (255,), outline=(220, 200, 120, 255), width=5)
    d.ellipse((20, 20, 43, 43), fill=(255, 220, 40, 255))
    return img.resize((16, 16), Image.Resampling.LANCZOS)


def pill(size, fill):
    """A half-transparent rounded band, drawn large and reduced for soft edges."""
    w, h = size
    big = Image.new("RGBA", (w * 4, h * 4), (0, 0, 0, 0))
    ImageDraw.Draw(big).rounded_rectangle((0, 0, w * 4 - 1, h * 4 - 1), h * 2 - 1, fill=fill)
    return big.resize(size, Image.Resampling.LANCZOS)


def wait_frame(n):
    """295 x 28: waiting for the solo choice, the dots counting up."""
    img = pill((295, 28), (0, 0, 0, 128))
    text = "\u7b49\u5f85\u5176\u4ed6\u73a9\u5bb6\u9009\u62e9" + "." * (n + 1)
    glyph = fonts.render("\u7b49\u5f85\u5176\u4ed6\u73a9\u5bb6\u9009\u62e9...", fonts.CJK, 17, (255, 240, 200))
    shown = fonts.render(text, fonts.CJK, 17, (255, 240, 200))
    img.alpha_composite(shown, ((295 - glyph.size[0]) // 2, (28 - glyph.size[1]) // 2))
    return img


def ready_picture():
    """81 x 34: the ready sign."""
    img = pill((81, 34), (230, 120, 0, 230))
    glyph = fonts.render("\u51c6\u5907", fonts.CJK, 20, (255, 255, 255))
    img.alpha_composite(glyph, ((81 - glyph.size[0]) // 2, (34 - glyph.size[1]) // 2))
    return img


def no_flush_banner():
    """262 x 29: no suit with five cards."""
    img = Image.new("RGB", (262, 29), (120, 20, 20))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, 261, 28), outline=(255, 210, 80))
    glyph = fonts.render("\u6ca1\u6709\u4e94\u5f20\u540c\u82b1\u7684\u724c", fonts.CJK, 18, (255, 240, 200))
    canvas = img.convert("RGBA")
    canvas.alpha_composite(glyph, ((262 - glyph.size[0]) // 2, (29 - glyph.size[1]) // 2))
    return canvas.convert("RGB")


# Written in code page 936 by the generator.
INI = """[SKIN]
Name=\u9ed8\u8ba4\u65b9\u6848

[CommColors]
TableColor=%d %d %d
WaitBarfg=26 70 46
WaitBarbg=66 148 115

[BitmapResource]
TableCloth=tablecloth.bmp
OperateBK=operatebk.bmp
CornerRightTop=corner.bmp
SplitterVerBK=splitter_ver.bmp
SplitterHorBK=splitter_hor.bmp
DlgBarBKLeftWidth=0

[SPLITTER]
VerWidth=8
HorHeight=6

[DLGBAR]
AdvertLeft=3
AdvertTop=3
BTNWidth=55
BTNHeight=36
BTNTopOffset=7
BTNInterval=4

[FRAMECOLOR]
LeftOut=128 128 128
LeftIn=0 0 0
RightIn=212 208 200
RightOut=255 255 255
""" % TABLE


def files():
    """Every file of the skin: name -> writer of that file."""
    files = {
        "tablecloth.bmp": lambda p: formats.save_bmp24(table_cloth(), p),
        "operatebk.bmp": lambda p: formats.save_bmp24(operate_tile(), p),
        "corner.bmp": lambda p: formats.save_bmp24(corner(), p),
        "splitter_ver.bmp": lambda p: formats.save_bmp24(splitter((8, 16), True), p),
        "splitter_hor.bmp": lambda p: formats.save_bmp24(splitter((16, 6), False), p),
        "arrow_left.ico": lambda p: formats.save_ico([arrow(True)], p),
        "arrow_right.ico": lambda p: formats.save_ico([arrow(False)], p),
        "count.ico": lambda p: formats.save_ico([count_icon()], p),
        "color.ico": lambda p: formats.save_ico([suit_icon()], p),
        "skin.ico": lambda p: formats.save_ico([skin_icon()], p),
        "ready.png": lambda p: formats.save_png(ready_picture(), p),
        "noselected.bmp": lambda p: formats.save_bmp24(no_flush_banner(), p),
        "skin.ini": lambda p: open(p, "wb").write(INI.replace("\n", "\r\n").encode("gbk")),
    }
    for n in range(4):
        files["waitsolo%d.png" % n] = (lambda k: lambda p: formats.save_png(wait_frame(k), p))(n)
    return files
