"""Pictures drawn from code: every colour and shape follows from the asset's name, so a run gives
the same bytes every time."""

import io
import random
import zlib

from PIL import Image, ImageDraw, ImageFont

FONT_REGULAR = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FONT_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FONT_INDEX_SC = 2

PALETTE = [
    (236, 112, 153), (245, 166, 93), (120, 170, 230), (150, 110, 210), (94, 190, 160),
    (230, 196, 90), (210, 90, 110), (110, 200, 220),
]

_fonts = {}


def font(size, bold=False):
    key = (size, bold)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, size, index=FONT_INDEX_SC)
    return _fonts[key]


def rng(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


def colour(name, shift=0):
    return PALETTE[(zlib.crc32(name.encode("utf-8")) + shift) % len(PALETTE)]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=True)
    return out.getvalue()


def jpeg_bytes(image):
    out = io.BytesIO()
    image.convert("RGB").save(out, format="JPEG", quality=82, optimize=True)
    return out.getvalue()


def fit_text(draw, text, box_w, box_h, bold=True, largest=64):
    size = max(8, min(largest, int(box_h * 0.6)))
    while size > 8:
        left, top, right, bottom = draw.textbbox((0, 0), text, font=font(size, bold))
        if right - left <= box_w and bottom - top <= box_h:
            break
        size -= 1
    return font(size, bold)


def centred_text(draw, box, text, fill, bold=True, outline=None, largest=64):
    if not text:
        return
    x0, y0, x1, y1 = box
    f = fit_text(draw, text, x1 - x0, y1 - y0, bold, largest)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    kwargs = {}
    if outline:
        kwargs = dict(stroke_width=max(1, f.size // 14), stroke_fill=outline)
    if "\n" in text:
        kwargs["align"] = "center"
    draw.text((cx, cy), text, font=f, fill=fill, anchor="mm", **kwargs)


def rounded(size, name, label, radius=None, alpha=255, border=3):
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    base = colour(name)
    r = radius if radius is not None else max(2, min(w, h) // 5)
    d.rounded_rectangle((0, 0, w - 1, h - 1), r, fill=base + (alpha,),
                        outline=mix(base, (60, 30, 50), 0.5) + (255,), width=max(1, min(border, min(w, h) // 6)))
    if h > 12:
        d.rounded_rectangle((border, border, w - 1 - border, h // 2), max(1, r - border),
                            fill=mix(base, (255, 255, 255), 0.35) + (alpha,))
    centred_text(d, (w * 0.08, h * 0.1, w * 0.92, h * 0.9), label, (255, 255, 255, 255),
                 outline=mix(base, (40, 20, 30), 0.6) + (255,))
    return image


def scene(name, words, title=False):
    """768x1136 background: a sky-to-floor gradient with soft lights and the place's name."""
    w, h = 768, 1136
    r = rng(name)
    top, bottom = colour(name), colour(name, 3)
    top = mix(top, (255, 255, 255), 0.45)
    bottom = mix(bottom, (30, 20, 50), 0.35)
    image = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(image)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(top, bottom, y / (h - 1)))
    for _ in range(14):
        cx, cy, rad = r.randrange(w), r.randrange(h * 2 // 3), r.randrange(30, 110)
        d.ellipse((cx - rad, cy - rad, cx + rad, cy + rad), fill=mix(top, (255, 255, 255), 0.5))
    floor = h * 3 // 4
    d.rectangle((0, floor, w, h), fill=mix(bottom, (0, 0, 0), 0.2))
    for x in range(0, w, 96):
        d.line((x, floor, w // 2 + (x - w // 2) * 2, h), fill=mix(bottom, (255, 255, 255), 0.15), width=2)
    text = words if title else words
    # Below the bars that cover the top of every screen standing on it, on the shortest stage too.
    d.text((w // 2, 200), text, font=font(72 if title else 40, True), anchor="mm",
           fill=(255, 255, 255), stroke_width=3, stroke_fill=mix(bottom, (0, 0, 0), 0.5))
    return image


def landscape(name, label, size):
    """A card picture (job, news, date) with the row's name."""
    w, h = size
    r = rng(name)
    a, b = colour(name), colour(name, 2)
    image = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(image)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(mix(a, (255, 255, 255), 0.3), b, y / max(1, h - 1)))
    for _ in range(6):
        cx, cy, rad = r.randrange(w), r.randrange(h), r.randrange(h // 10 + 1, h // 3 + 2)
        d.ellipse((cx - rad, cy - rad, cx + rad, cy + rad), fill=mix(b, (255, 255, 255), 0.4))
    d.rectangle((0, h * 3 // 4, w, h), fill=mix(b, (0, 0, 0), 0.45))
    centred_text(d, (8, h * 3 // 4, w - 8, h - 4), label, (255, 255, 255))
    return image


def date_card(name, size):
    """A date place's card picture: a scene without words, darker at the top where the card
    writes the place's name and at the bottom where its stars stand."""
    w, h = size
    image = landscape(name, "", size).convert("RGBA")
    d = ImageDraw.Draw(image)
    shade = mix(colour(name, 2), (0, 0, 0), 0.55)
    d.rectangle((0, 0, w, h // 4), fill=shade)
    d.rectangle((0, h * 3 // 4, w, h), fill=shade)
    return image


# The dialogs' texts are light (white, cream, gold, sky blue), so the panels they stand on are
# dark and nearly opaque whatever lies behind them.
PANEL_SHADE = (30, 18, 38)
WELL_FILL = (20, 12, 26, 205)
SELECTION = (255, 213, 0, 255)
# A light panel for the texts written in black (the story dialogue's lines).
PAPER = (252, 247, 236)


def frame(name, rect, style="panel"):
    """A nine-slice frame, its centre `rect` in picture pixels. "panel": a dark panel with a
    coloured border; "well": a darker, translucent inset for lists and fields on a panel;
    "outline": only a bright border, its middle clear (a selection drawn over a cell); "paper": a
    light panel with a coloured border."""
    l, t, cw, ch = rect
    w, h = l + cw + l, t + ch + t
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    base = colour(name)
    border = max(2, min(l, t) // 3)
    radius = max(3, min(l, t) - 2)
    if style == "outline":
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius, outline=SELECTION, width=max(3, border))
        inset = max(3, border) + 1
        d.rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), max(2, radius - inset),
                            outline=(255, 255, 255, 200), width=1)
        return image
    if style == "paper":
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=PAPER + (250,),
                            outline=mix(base, (0, 0, 0), 0.25) + (255,), width=border)
        inner = border + 2
        d.rounded_rectangle((inner, inner, w - 1 - inner, h - 1 - inner), max(2, radius - inner),
                            outline=mix(base, (255, 255, 255), 0.3) + (200,), width=1)
        return image
    if style == "well":
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=WELL_FILL,
                            outline=mix(base, (255, 255, 255), 0.35) + (255,), width=max(1, border // 2))
        return image
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=mix(base, PANEL_SHADE, 0.82) + (245,),
                        outline=mix(base, (255, 255, 255), 0.2) + (255,), width=border)
    inner = border + 2
    d.rounded_rectangle((inner, inner, w - 1 - inner, h - 1 - inner), max(2, radius - inner),
                        outline=mix(base, (255, 255, 255), 0.6) + (180,), width=1)
    return image


def backdrop(name, heading, size):
    """A popup's whole backdrop: a dark panel below a band left for the close button, its heading
    written in the top left."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    panel = frame(name, (40, 40, w - 80, h - 24 - 80))
    image.alpha_composite(panel, (0, 24))
    if heading:
        d = ImageDraw.Draw(image)
        f = fit_text(d, heading, 260, 44, largest=36)
        d.text((40, 58), heading, font=f, anchor="lm", fill=(255, 235, 197, 255),
               stroke_width=2, stroke_fill=(60, 30, 50, 255))
    return image


def sign(name, size):
    """The confirm and cancel sign: a ring or a cross, plain enough to read as a button and as a
    result's stamp."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    m = max(2, w // 12)
    stroke = max(6, w // 8)
    edge = (40, 20, 30, 255)
    if name == "o":
        ring = (70, 200, 120, 255)
        d.ellipse((m, m, w - 1 - m, h - 1 - m), outline=edge, width=stroke + 4)
        d.ellipse((m + 2, m + 2, w - 3 - m, h - 3 - m), outline=ring, width=stroke)
    else:
        bar = (235, 75, 85, 255)
        a, b = m + stroke // 2, w - 1 - m - stroke // 2
        for points in (((a, a), (b, b)), ((a, b), (b, a))):
            d.line(points, fill=edge, width=stroke + 4)
        for points in (((a, a), (b, b)), ((a, b), (b, a))):
            d.line(points, fill=bar, width=stroke)
    return image


def arrow(name, size):
    """The slide arrow of a girl column's tab, pointing left (the tabs mirror it)."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    points = [(w - 4, 4), (w - 4, h - 4), (4, h // 2)]
    d.polygon(points, fill=(255, 213, 0, 255), outline=(60, 30, 50, 255))
    return image


def digits(name, cell, symbols):
    cw, ch = cell
    glyphs = "0123456789" + symbols
    image = Image.new("RGBA", (cw * len(glyphs), ch), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    fill = {"num": (255, 230, 120), "num1": (120, 230, 255), "num2": (110, 220, 110),
            "num3": (235, 80, 80), "num0": (255, 255, 255)}.get(name, (255, 255, 255))
    f = font(ch - 3, True)
    for i, g in enumerate(glyphs):
        box = (i * cw, 0, (i + 1) * cw, ch)
        d.text(((box[0] + box[2]) / 2, ch / 2), g, font=f, anchor="mm", fill=fill + (255,),
               stroke_width=1, stroke_fill=(40, 20, 20, 255))
    return image


def portrait(name, label, size):
    """A head-and-shoulders portrait with the person's name underneath."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    base, hair = colour(name), colour(name, 5)
    d.rounded_rectangle((0, 0, w - 1, h - 1), max(4, w // 10), fill=mix(base, (255, 255, 255), 0.55) + (255,),
                        outline=mix(base, (60, 30, 50), 0.4) + (255,), width=3)
    cx = w // 2
    head = int(min(w, h) * 0.22)
    cy = int(h * 0.38)
    d.ellipse((cx - head - 6, cy - head - 10, cx + head + 6, cy + head + 4), fill=hair + (255,))
    d.ellipse((cx - head, cy - head, cx + head, cy + head), fill=(255, 224, 200, 255))
    d.pieslice((cx - head * 2, int(h * 0.62), cx + head * 2, int(h * 0.62) + head * 4), 180, 360,
               fill=base + (255,))
    centred_text(d, (4, int(h * 0.8), w - 4, h - 4), label, (60, 30, 50, 255), largest=28)
    return image


def figure(name, size, pose=0, label=""):
    """A standing girl, used for the story pictures and the model movies; `pose` shifts her arms."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    dress, hair = colour(name), colour(name, 5)
    cx = w // 2
    head = w // 7
    top = h // 12
    d.ellipse((cx - head - 10, top - 8, cx + head + 10, top + head * 2 + 30), fill=hair + (255,))
    d.ellipse((cx - head, top, cx + head, top + head * 2), fill=(255, 226, 204, 255))
    body_top = top + head * 2
    d.polygon([(cx - head, body_top), (cx + head, body_top), (cx + w // 3, h * 2 // 3), (cx - w // 3, h * 2 // 3)],
              fill=dress + (255,))
    lift = [0, -h // 8, h // 10, -h // 5][pose % 4]
    d.line((cx - head, body_top + 20, cx - w // 3, body_top + h // 5 + lift), fill=(255, 226, 204, 255), width=max(4, w // 30))
    d.line((cx + head, body_top + 20, cx + w // 3, body_top + h // 5 - lift), fill=(255, 226, 204, 255), width=max(4, w // 30))
    d.line((cx - head // 2, h * 2 // 3, cx - head // 2, h - 10), fill=(255, 226, 204, 255), width=max(4, w // 24))
    d.line((cx + head // 2, h * 2 // 3, cx + head // 2, h - 10), fill=(255, 226, 204, 255), width=max(4, w // 24))
    if label:
        centred_text(d, (0, h * 2 // 3 - 50, w, h * 2 // 3 - 10), label, (255, 255, 255, 255),
                     outline=(60, 30, 50, 255), largest=26)
    return image


def pulse(name, size=(160, 160)):
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    c = colour(name) + (255,)
    if "heart" in name:
        d.ellipse((w * 0.1, h * 0.15, w * 0.52, h * 0.55), fill=c)
        d.ellipse((w * 0.48, h * 0.15, w * 0.9, h * 0.55), fill=c)
        d.polygon([(w * 0.12, h * 0.42), (w * 0.88, h * 0.42), (w * 0.5, h * 0.9)], fill=c)
    else:
        import math
        points = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rad = (w * 0.45) if i % 2 == 0 else (w * 0.2)
            points.append((w / 2 + rad * math.cos(a), h / 2 - rad * math.sin(a)))
        d.polygon(points, fill=c)
    return image


def prop(name, label, star, size=(100, 100)):
    w, h = size
    image = rounded(size, name, "", radius=14)
    d = ImageDraw.Draw(image)
    centred_text(d, (6, h * 0.15, w - 6, h * 0.7), label[:2], (255, 255, 255, 255), outline=(60, 30, 50, 255))
    try:
        stars = int(star)
    except ValueError:
        stars = 0
    if stars > 0:
        d.text((w / 2, h * 0.86), "★" * min(stars, 5), font=font(max(8, min(16, (w - 8) // max(1, stars))), True),
               anchor="mm", fill=(255, 230, 90, 255))
    return image


def checkers(size, name):
    """A plain panel with a light pattern, for pictures whose look nothing prescribes."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    base = colour(name)
    if min(w, h) <= 14:
        d.rectangle((0, 0, w - 1, h - 1), fill=base + (255,))
        return image
    d.rounded_rectangle((0, 0, w - 1, h - 1), max(2, min(w, h) // 8), fill=mix(base, (255, 255, 255), 0.6) + (230,),
                        outline=mix(base, (60, 30, 50), 0.4) + (255,), width=2)
    return image


def panel(name, label, size):
    image = checkers(size, name)
    if label:
        d = ImageDraw.Draw(image)
        w, h = size
        centred_text(d, (w * 0.06, h * 0.06, w * 0.94, h * 0.94), label, (80, 40, 60, 255), largest=48)
    return image


def course_card(name, label, size):
    """A study course's card: a dark panel in its ability's colour, the course's name in the
    middle band, between the card's level and progress texts at the top and its price below."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    base = colour(name)
    d.rounded_rectangle((0, 0, w - 1, h - 1), 12, fill=mix(base, (30, 20, 40), 0.7) + (240,),
                        outline=mix(base, (255, 255, 255), 0.3) + (255,), width=3)
    centred_text(d, (w * 0.08, h * 0.38, w * 0.92, h * 0.68), label, (255, 236, 200, 255),
                 outline=(40, 20, 30, 255), largest=30)
    return image


def two_lines(text):
    """A name of more than four characters is written on two lines, halves as even as may be."""
    if len(text) <= 4:
        return text
    cut = (len(text) + 1) // 2
    return text[:cut] + "\n" + text[cut:]


def text_label(name, label, size):
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    centred_text(d, (0, 0, w, h), label, (255, 240, 200, 255), outline=(90, 40, 60, 255))
    return image


def tab(name, label, size):
    """A tab of the job board: a panel with its name in the top third."""
    image = checkers(size, name)
    d = ImageDraw.Draw(image)
    w, h = size
    centred_text(d, (w * 0.08, h * 0.05, w * 0.92, h * 0.38), label, (80, 40, 60, 255), largest=40)
    return image


def countdown_back(size):
    """The countdowns' bar: a dark, rounded, slightly see-through band for white digits."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle((0, 0, w - 1, h - 1), h // 2, fill=(60, 30, 50, 210),
                        outline=(255, 240, 200, 255), width=2)
    return image


def board_panel(name, size):
    """A leaderboard popup's background: a dark panel, so that light lines and outlined texts
    read on it, with a lighter band under the header."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    base = mix(colour(name), (30, 20, 40), 0.7)
    d.rounded_rectangle((0, 0, w - 1, h - 1), 28, fill=base + (245,),
                        outline=mix(base, (230, 190, 120), 0.6) + (255,), width=4)
    d.rounded_rectangle((16, 16, w - 17, 96), 18, fill=mix(base, (255, 255, 255), 0.12) + (255,))
    return image


def board_line(name, size):
    """The bar under one leaderboard line: dark enough for cream and mint texts."""
    w, h = size
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    base = mix(colour(name), (25, 20, 35), 0.75)
    d.rounded_rectangle((0, 2, w - 1, h - 3), (h - 4) // 2, fill=base + (235,),
                        outline=mix(base, (230, 190, 120), 0.5) + (255,), width=2)
    return image
