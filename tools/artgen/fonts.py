"""Fonts from Debian's font packages and text fitted into a box."""
from PIL import Image, ImageDraw, ImageFont

RANK = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
PIP = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FILES = [RANK, PIP, CJK]

_cache = {}


def font(path, px):
    key = (path, px)
    if key not in _cache:
        _cache[key] = ImageFont.truetype(path, px)
    return _cache[key]


def render(text, path, px, fill):
    """The text's ink, cropped to its bounding box, on a transparent image."""
    f = font(path, px)
    left, top, right, bottom = f.getbbox(text)
    img = Image.new("RGBA", (right - left, bottom - top), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((-left, -top), text, font=f, fill=fill + (255,) if len(fill) == 3 else fill)
    return img


def fit_text(text, path, px, max_width, fill):
    """Rendered at px; squeezed sideways when wider than max_width (the 10)."""
    img = render(text, path, px, fill)
    if img.size[0] > max_width:
        img = img.resize((max_width, img.size[1]), Image.Resampling.LANCZOS)
    return img
