"""The artwork's own lettering: a small monoline alphabet drawn from stroke skeletons.

Each glyph is a set of strokes (straight capsules, elliptic arc bands, rings and dots) in a y-up
em square: baseline at 0, cap height 1, x-height XH. The strokes' outlines all wind the same way,
so one path per text fills as their union with the non-zero rule. Only the characters the editor
shows exist.
"""

import math

from geometry import Affine, Path

XH = 0.70   # x-height
ASC = 1.02  # ascender height


class Glyph:
    def __init__(self, width, draw):
        self.width = width  # advance without side bearings
        self.draw = draw    # draw(path, r): strokes of half-width r


def _T(p, r):
    w = 0.64
    p.capsule((r, 1 - r), (w - r, 1 - r), r)
    p.capsule((w / 2, r), (w / 2, 1 - r), r)


def _o(p, r):
    w = 0.62
    p.arc_band((w / 2, XH / 2), w / 2 - r, XH / 2 - r + 0.01, 0, 360, r)


def _v(p, r):
    w = 0.60
    p.polyline([(r, XH - r), (w / 2, r), (w - r, XH - r)], r)


def _r(p, r):
    a = 0.25
    cy = XH - r - 0.27
    p.capsule((r, r), (r, XH - r), r)
    p.arc_band((r + a, cy), a, 0.27, 60, 180, r)


def _i(p, r):
    p.capsule((r, r), (r, XH - r), r)
    p.dot((r, XH + 0.19), r * 1.12)


def _arch(p, r, x0, x1, top, bottom, stem_left=True):
    """An arch from a stem at x0 over to a stem at x1, both down to `bottom`."""
    rx = (x1 - x0) / 2
    ry = min(0.27, top - bottom)
    cy = top - ry
    p.arc_band((x0 + rx, cy), rx, ry, 0, 180, r)
    p.capsule((x1, cy), (x1, bottom), r)
    if stem_left:
        p.capsule((x0, cy), (x0, bottom), r)


def _n(p, r):
    w = 0.60
    p.capsule((r, r), (r, XH - r), r)
    _arch(p, r, r, w - r, XH - r, r, stem_left=False)


def _m(p, r):
    w = 0.92
    mid = w / 2
    p.capsule((r, r), (r, XH - r), r)
    _arch(p, r, r, mid, XH - r, r, stem_left=False)
    _arch(p, r, mid, w - r, XH - r, r, stem_left=False)


def _u(p, r):
    w = 0.60
    rx = (w - 2 * r) / 2
    ry = 0.27
    cy = r + ry
    p.arc_band((r + rx, cy), rx, ry, 180, 360, r)
    p.capsule((r, cy), (r, XH - r), r)
    p.capsule((w - r, r), (w - r, XH - r), r)


def _Q(p, r):
    w = 0.86
    p.arc_band((w / 2, 0.5), w / 2 - r, 0.5 - r + 0.01, 0, 360, r)
    p.capsule((w * 0.58, 0.24), (w - r + 0.02, -0.08), r)


def _b(p, r):
    w = 0.62
    p.capsule((r, r), (r, ASC - r), r)
    p.arc_band((w / 2, XH / 2), w / 2 - r, XH / 2 - r + 0.01, 0, 360, r)


def _e(p, r):
    w = 0.60
    cx, cy = w / 2, XH / 2
    p.capsule((r, cy), (w - r, cy), r)
    p.arc_band((cx, cy), w / 2 - r, XH / 2 - r + 0.01, 0, 318, r)


def _l(p, r):
    p.capsule((r, r), (r, ASC - r), r)


def _s(p, r):
    w = 0.52
    q = (XH - 2 * r) / 4
    rx = w / 2 - r
    p.arc_band((w / 2, XH - r - q), rx, q, 35, 270, r)
    p.arc_band((w / 2, r + q), rx, q, -145, 90, r)


def _G(p, r):
    w = 0.84
    cx, cy = w / 2, 0.5
    rx, ry = w / 2 - r, 0.5 - r + 0.01
    p.arc_band((cx, cy), rx, ry, 38, 360, r)
    p.capsule((cx + rx, cy), (cx + 0.06, cy), r)


def _a(p, r):
    w = 0.62
    p.arc_band((w / 2, XH / 2), w / 2 - r, XH / 2 - r + 0.01, 0, 360, r)
    p.capsule((w - r, r), (w - r, XH - r), r)


def _I(p, r):
    p.capsule((r, r), (r, 1 - r), r)


DIGIT = 0.58


def _0(p, r):
    w = DIGIT
    p.arc_band((w / 2, 0.5), w / 2 - r, 0.5 - r + 0.01, 0, 360, r)


def _1(p, r):
    x = DIGIT * 0.60
    p.capsule((x, r), (x, 1 - r), r)
    p.capsule((x, 1 - r), (DIGIT * 0.16, 1 - r - 0.22), r)


def _2(p, r):
    w = DIGIT
    ry = 0.26
    c = (w / 2, 1 - r - ry)
    p.arc_band(c, w / 2 - r, ry, -38, 165, r)
    t = math.radians(-38)
    end = (c[0] + (w / 2 - r) * math.cos(t), c[1] + ry * math.sin(t))
    p.capsule(end, (r, r), r)
    p.capsule((r, r), (w - r, r), r)


def _4(p, r):
    w = DIGIT
    x = w * 0.70
    p.capsule((x, 1 - r), (r, 0.32), r)
    p.capsule((r, 0.32), (w - r + 0.01, 0.32), r)
    p.capsule((x, 1 - r), (x, r), r)


def _6(p, r):
    w = DIGIT
    ry = 0.30
    p.arc_band((w / 2, r + ry), w / 2 - r, ry, 0, 360, r)
    cx = w * 0.78
    p.arc_band((cx, r + ry), cx - r, 1 - 2 * r - ry, 68, 180, r)


def _8(p, r):
    w = DIGIT
    ru = (1 - 2 * r) * 0.46 / 2
    rl = (1 - 2 * r) / 2 - ru
    p.arc_band((w / 2, 1 - r - ru), w / 2 - r - 0.035, ru, 0, 360, r)
    p.arc_band((w / 2, r + rl), w / 2 - r, rl, 0, 360, r)


def _minus(p, r):
    p.capsule((r, 0.48), (0.42 - r, 0.48), r)


GLYPHS = {
    "T": Glyph(0.64, _T), "o": Glyph(0.62, _o), "v": Glyph(0.60, _v), "r": Glyph(0.46, _r),
    "i": Glyph(None, _i), "n": Glyph(0.60, _n), "m": Glyph(0.92, _m), "u": Glyph(0.60, _u),
    "Q": Glyph(0.86, _Q), "b": Glyph(0.62, _b), "e": Glyph(0.60, _e), "l": Glyph(None, _l),
    "s": Glyph(0.52, _s), "G": Glyph(0.84, _G), "a": Glyph(0.62, _a), "I": Glyph(None, _I),
    "0": Glyph(DIGIT, _0), "1": Glyph(DIGIT, _1), "2": Glyph(DIGIT, _2), "4": Glyph(DIGIT, _4),
    "6": Glyph(DIGIT, _6), "8": Glyph(DIGIT, _8), "\u2212": Glyph(0.42, _minus),
}


# Pairs whose shapes leave too much room between them at the common spacing.
KERNING = {"To": -0.09, "Tr": -0.04, "Qu": -0.02}


def _advance(ch, r):
    g = GLYPHS[ch]
    return 2 * r if g.width is None else g.width


def text_width(text, weight, tracking=0.12):
    """Width in em of the ink of `text`, letters `tracking` em apart."""
    r = weight / 2
    return sum(_advance(ch, r) for ch in text) + tracking * (len(text) - 1) + \
        sum(KERNING.get(text[i:i + 2], 0.0) for i in range(len(text) - 1))


def text_path(text, size, origin, weight=0.14, tracking=0.12, skew=0.0, anchor="middle",
              valign="baseline", xf=None, grow=0.0):
    """Path data of `text` at cap height `size` (document units).

    `origin` is the document point the text hangs on: its baseline (valign "baseline"), or the
    middle of the cap height ("middle") or of the x-height ("x-middle"), at the text's left edge,
    centre or right edge by `anchor`. `skew` slants the letters forward, in degrees. `grow` (em)
    thickens every stroke without moving it: an edge drawn under the same text.
    """
    r = weight / 2
    width = text_width(text, weight, tracking)
    x0 = {"start": 0.0, "middle": -width / 2, "end": -width}[anchor]
    y0 = {"baseline": 0.0, "middle": -0.5, "x-middle": -XH / 2}[valign]
    # design (em, y up) -> document (y down), optionally slanted about the text's mid-height
    to_doc = Affine.translate(*origin) @ Affine.scale(size, -size) @ Affine.skew_x(skew) \
        @ Affine.translate(0, y0)
    if xf is not None:
        to_doc = xf @ to_doc
    path = Path(to_doc)
    path.grow = grow
    x = x0
    for i, ch in enumerate(text):
        path.xf = to_doc @ Affine.translate(x, 0)
        GLYPHS[ch].draw(path, r)
        x += _advance(ch, r) + tracking + KERNING.get(text[i:i + 2], 0.0)
    return path.data()
