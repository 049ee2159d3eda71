#!/usr/bin/env python3
"""Writes the editor's sixteen SVG documents into resource/.

Usage: scripts/artwork/make_artwork.py [OUTPUT_DIR]   (default: resource/ of this checkout)

The documents use only what the project's SVG parser reads and the views draw: paths and basic
shapes, solid fills and strokes, linear gradients and circular radial gradients in user space (no
focal points, no gradient strokes, no element opacity: transparency is fill-opacity). Lettering is
outlined (scripts/artwork/lettering.py). Every knob layer and needle is centred on its page, and
needles point straight up; dial marks put value 0 at -150 degrees, the middle at 0 and 1 at +150
(clockwise from twelve o'clock).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from geometry import Affine, Path, dial_point, num  # noqa: E402
from lettering import text_path, text_width  # noqa: E402

# name: (width mm, height mm), as the editor lays them out
SIZES = {
    "background": ("38.67495", "38.379723"),
    "panel": ("43.381", "75.694"),
    "offset_unit_label": ("4.6737", "2.1232"),
    "offset_scale": ("29.002", "29.003"),
    "offset_ornament_ring": ("29.002", "29.003"),
    "offset_star": ("29.002", "29.003"),
    "offset_needle": ("29.002", "29.003"),
    "fine_unit_label": ("3.0631", "1.3982"),
    "fine_dial_face": ("18.229", "18.229"),
    "fine_needle": ("17.889", "17.889"),
    "gain_label": ("4.2851", "1.4808"),
    "gain_dial_face": ("10.468", "10.468"),
    "gain_needle": ("10.187589", "10.187574"),
    "bypass_off": ("14.351", "6.4174"),
    "bypass_on": ("14.385", "6.4173"),
    "ornament": ("9.4177", "7.1221"),
}

# Palette
GOLD = [(0, "#6f4f14"), (0.22, "#c89b3c"), (0.45, "#f6e09a"), (0.62, "#d3a94e"),
        (0.8, "#8d6a22"), (1, "#e9c97a")]
CREAM = "#f1e6c2"
OLIVE_LIGHT = "#b9b466"


def size_of(name):
    w, h = SIZES[name]
    return float(w), float(h)


class Doc:
    def __init__(self, name):
        self.name = name
        self.w, self.h = size_of(name)
        self.defs = []
        self.body = []

    @property
    def centre(self):
        return (self.w / 2, self.h / 2)

    def linear(self, gid, p1, p2, stops):
        s = "".join(f'<stop offset="{num(o)}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'x1="{num(p1[0])}" y1="{num(p1[1])}" x2="{num(p2[0])}" '
                         f'y2="{num(p2[1])}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, gid, c, r, stops):
        s = "".join(_stop(o, c_) for o, c_ in stops)
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'cx="{num(c[0])}" cy="{num(c[1])}" r="{num(r)}">{s}</radialGradient>')
        return f"url(#{gid})"

    def path(self, d, fill="none", stroke=None, width=None, opacity=None):
        a = f'<path fill="{fill}"'
        if opacity is not None:
            a += f' fill-opacity="{num(opacity)}"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{num(width)}"'
        self.body.append(a + f' d="{d}"/>')

    def ring_pieces(self, c, r_out, r_in, fill):
        """A ring as sectors that overlap by a degree: a renderer colours a gradient shape over
        its bounding box, so each sector is kept about as long as the ring is wide (2 to 32 of
        them) and the pieces together cost not much more than the ring's area."""
        count = max(2, min(32, round(2 * math.pi * r_out / (2 * (r_out - r_in) + 1e-9))))
        step = 360 / count
        for k in range(count):
            p = Path()
            p.annulus_sector(c, r_out, r_in, k * step - 0.5, (k + 1) * step + 0.5)
            self.path(p.data(), fill=fill)

    def circle(self, c, r, fill="none", stroke=None, width=None, opacity=None):
        a = f'<circle cx="{num(c[0])}" cy="{num(c[1])}" r="{num(r)}" fill="{fill}"'
        if opacity is not None:
            a += f' fill-opacity="{num(opacity)}"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{num(width)}"'
        self.body.append(a + "/>")

    def text(self):
        w, h = SIZES[self.name]
        out = ['<svg xmlns="http://www.w3.org/2000/svg" '
               f'width="{w}mm" height="{h}mm" viewBox="0 0 {w} {h}">']
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def _stop(offset, colour):
    """A stop colour, optionally with an opacity as "#rrggbb/0.5"."""
    if "/" in colour:
        c, a = colour.split("/")
        return f'<stop offset="{num(offset)}" stop-color="{c}" stop-opacity="{a}"/>'
    return f'<stop offset="{num(offset)}" stop-color="{colour}"/>'


def rounded_rect(p, x0, y0, x1, y1, r, ccw=True):
    """A rounded rectangle in document space; ccw as seen on screen (y down)."""
    corners = [((x1 - r, y0 + r), -90, 0), ((x1 - r, y1 - r), 0, 90),
               ((x0 + r, y1 - r), 90, 180), ((x0 + r, y0 + r), 180, 270)]
    if ccw:
        corners = [(c, b, a) for c, a, b in reversed(corners)]
    first = True
    for c, a, b in corners:
        p.ellipse_arc(c, r, r, a, b, start=first)
        first = False
    p.close()


def sector_polygon(c, r_in, r_out, clock_deg, half_width_in, half_width_out):
    """A tick or ray: a quadrilateral along a radius, widths in document units."""
    t = math.radians(clock_deg)
    u = (math.sin(t), -math.cos(t))
    n = (math.cos(t), math.sin(t))
    pts = []
    for r, hw, side in ((r_in, half_width_in, -1), (r_out, half_width_out, -1),
                        (r_out, half_width_out, 1), (r_in, half_width_in, 1)):
        pts.append((c[0] + u[0] * r + side * n[0] * hw, c[1] + u[1] * r + side * n[1] * hw))
    return pts


def value_angle(v):
    """Clock angle of a normalised value on every scale: -150 at 0, 0 in the middle, +150 at 1."""
    return -150 + 300 * v


# --- documents -------------------------------------------------------------------------------

def background():
    d = Doc("background")
    d.body.append(f'<rect width="{SIZES["background"][0]}" height="{SIZES["background"][1]}" '
                  'fill="#000000"/>')
    return d


def screw(d, c, slot_deg, gid):
    d.circle(c, 0.95, fill="#000000")
    d.circle(c, 0.78, fill=d.radial(gid, (c[0] - 0.3, c[1] - 0.3), 1.1,
                                    [(0, "#f4e7c0"), (0.45, "#b39252"), (1, "#4a3714")]))
    p = Path()
    t = math.radians(slot_deg)
    a = (c[0] - 0.62 * math.cos(t), c[1] - 0.62 * math.sin(t))
    b = (c[0] + 0.62 * math.cos(t), c[1] + 0.62 * math.sin(t))
    p.capsule(a, b, 0.1)
    d.path(p.data(), fill="#2a1e08")


def panel():
    d = Doc("panel")
    w, h = d.w, d.h
    cx = w / 2
    # black anodised plate
    plate = Path()
    rounded_rect(plate, 0, 0, w, h, 2.4)
    d.path(plate.data(), fill="#0c0c0c")
    gold = d.linear("gold", (0, 0), (w, h), GOLD)
    # The frame's band and inner line are drawn in pieces (sides and corners, each overlapping
    # its neighbours inside the line) so that no gradient shape spans the whole panel.
    # outer frame band
    _frame_band(d, 0.55, 1.2, 1.9, gold)
    # inner line with notched corners that make room for the screws
    m, k = 1.75, 3.35
    _notched_line(d, m, 0.16, k, gold)
    # title placement: across the middle, between the two dials
    base = 40.55
    size = 3.05
    rule_y = base - size * 0.35
    # diamonds on the inner line: top and bottom centre, and where the title's rules meet it
    # (each ornament its own shape, so that no gradient shape spans the panel)
    for c, ax in (((cx, m + 0.08), 0), ((cx, h - m - 0.08), 0), ((m + 0.08, rule_y), 1),
                  ((w - m - 0.08, rule_y), 1)):
        a, b = (0.9, 0.38) if ax == 0 else (0.38, 0.9)
        dia = Path()
        dia.polygon([(c[0] - a, c[1]), (c[0], c[1] - b), (c[0] + a, c[1]), (c[0], c[1] + b)])
        d.path(dia.data(), fill=gold)
    # a leaf pointing inwards from each notched corner, with a dot either side
    for corner, (sx, sy) in (((m, m), (1, 1)), ((w - m, m), (-1, 1)), ((m, h - m), (1, -1)),
                             ((w - m, h - m), (-1, -1))):
        dia = Path()

        def at(along, across):
            u = (sx * math.sqrt(0.5), sy * math.sqrt(0.5))
            v = (-u[1], u[0])
            return (corner[0] + u[0] * along + v[0] * across,
                    corner[1] + u[1] * along + v[1] * across)
        dia.polygon([at(k + 0.35, 0), at(k + 0.85, 0.28), at(k + 1.6, 0), at(k + 0.85, -0.28)])
        dia.ellipse(at(k + 0.55, 0.75), 0.13)
        dia.ellipse(at(k + 0.55, -0.75), 0.13)
        d.path(dia.data(), fill=gold)
    for i, (x, y) in enumerate(((m + 1.2, m + 1.2), (w - m - 1.2, m + 1.2),
                                (m + 1.2, h - m - 1.2), (w - m - 1.2, h - m - 1.2))):
        screw(d, (x, y), (35, -20, 70, 10)[i], f"screw{i}")
    # the title, flanked by rules that run out to the frame
    title = text_path("Tovrin", size, (cx, base), weight=0.15, tracking=0.1)
    d.path(text_path("Tovrin", size, (cx + 0.07, base + 0.07), weight=0.15, tracking=0.1),
           fill="#000000", opacity=0.9)
    d.path(title, fill=d.linear("title", (0, base - size), (0, base),
                                [(0, "#fbeab0"), (0.5, "#d8ae55"), (1, "#9a7428")]))
    half = text_width("Tovrin", 0.15, 0.1) * size / 2
    y = rule_y
    for sgn in (-1, 1):
        rules = Path()
        x_in = cx + sgn * (half + 1.1)
        x_out = cx + sgn * (w / 2 - m - 0.6)
        rules.polygon([(x_out, y - 0.09), (x_in, y - 0.04), (x_in, y + 0.04), (x_out, y + 0.09)])
        rules.polygon([(x_in - sgn * 0.55, y), (x_in, y - 0.3), (x_in + sgn * 0.4, y),
                       (x_in, y + 0.3)])
        d.path(rules.data(), fill=gold)
    return d


def _mirrors(w, h):
    """The four maps that take a top-left corner to each corner of a w x h page."""
    return (Affine(), Affine(-1, 0, 0, 1, w, 0), Affine(1, 0, 0, -1, 0, h),
            Affine(-1, 0, 0, -1, w, h))


def _frame_band(d, a, b, r_out, fill):
    """A band between rounded rectangles inset by a (corner radius r_out) and b (the same
    corner centres): four straight sides and four quarter rings."""
    w, h = d.w, d.h
    cc = a + r_out
    sides = [[(cc, a), (w - cc, a), (w - cc, b), (cc, b)],
             [(cc, h - b), (w - cc, h - b), (w - cc, h - a), (cc, h - a)],
             [(a, cc), (b, cc), (b, h - cc), (a, h - cc)],
             [(w - b, cc), (w - a, cc), (w - a, h - cc), (w - b, h - cc)]]
    for pts in sides:
        p = Path()
        p.polygon(pts)
        d.path(p.data(), fill=fill)
    for xf in _mirrors(w, h):
        p = Path(xf)
        # two degrees past each side's end, where the side covers the seam
        p.annulus_sector((cc, cc), r_out, cc - b, 178, 272)
        d.path(p.data(), fill=fill)


def _notched_line(d, m, t, k, fill):
    """A line of width t inside a rectangle inset by m whose corners are cut by quarter circles
    of radius k about the rectangle's corners: four straight sides and four corner pieces, each
    corner reaching a little way along both sides."""
    w, h = d.w, d.h
    sides = [[(m + k, m), (w - m - k, m), (w - m - k, m + t), (m + k, m + t)],
             [(m + k, h - m - t), (w - m - k, h - m - t), (w - m - k, h - m), (m + k, h - m)],
             [(m, m + k), (m + t, m + k), (m + t, h - m - k), (m, h - m - k)],
             [(w - m - t, m + k), (w - m, m + k), (w - m, h - m - k), (w - m - t, h - m - k)]]
    for pts in sides:
        p = Path()
        p.polygon(pts)
        d.path(p.data(), fill=fill)
    reach = m + t + k + 0.1
    for xf in _mirrors(w, h):
        p = Path(xf)
        p.move((reach, m))
        p.line((m + k, m))
        p.ellipse_arc((m, m), k, k, 0, 90, start=False)
        p.line((m, reach))
        p.line((m + t, reach))
        p.line((m + t, m + t + k))
        p.ellipse_arc((m + t, m + t), k, k, 90, 0, start=False)
        p.line((reach, m + t))
        p.close()
        d.path(p.data(), fill=fill)


def unit_label(name, inset):
    d = Doc(name)
    c = d.centre
    size = (d.h - 2 * inset) / 0.70
    edge = text_path("ms", size, c, weight=0.14, tracking=0.08, valign="x-middle", grow=0.06)
    face = text_path("ms", size, c, weight=0.14, tracking=0.08, valign="x-middle")
    d.path(edge, fill="#f2cf3a")
    d.path(face, fill=d.linear("blue", (0, inset), (0, d.h - inset),
                               [(0, "#7fb2ff"), (1, "#2358c9")]))
    return d


def offset_scale():
    d = Doc("offset_scale")
    c = d.centre
    gold = d.linear("gold", (0, 0), (d.w, d.h), GOLD)
    # a recessed bezel under the ring (its clear middle left out of the shape)
    d.ring_pieces(c, 14.2, 14.2 * 0.6, d.radial("bezel", c, 14.2,
                                                [(0, "#000000/0"), (0.62, "#000000/0"),
                                                 (0.7, "#161616"), (0.97, "#0a0a0a"),
                                                 (1, "#2a2418")]))
    # The scale's arc and ticks in twelve pieces around the dial, the arc's overlapping by a
    # degree, so that no gradient shape spans much of the dial.
    # In document space (y down) the arc's parameter angle t is the clock angle minus 90.
    pieces = 12
    span = 300 / pieces
    for i in range(pieces):
        t0 = -150 + i * span - 90 - (1 if i else 0)
        t1 = -150 + (i + 1) * span - 90 + (1 if i < pieces - 1 else 0)
        arc = Path()
        arc.arc_band(c, 10.0, 10.0, t0, t1, 0.07, cap_t0=i == 0, cap_t1=i == pieces - 1)
        d.path(arc.data(), fill=gold)
    groups = [Path() for _ in range(pieces)]

    def group(a):
        return min(pieces - 1, int((a + 150) // span))

    for k in range(21):
        a = value_angle(k / 20)
        if k % 2 == 0:
            groups[group(a)].polygon(sector_polygon(c, 9.9, 11.15, a, 0.16, 0.16))
        else:
            groups[group(a)].polygon(sector_polygon(c, 9.9, 10.7, a, 0.09, 0.09))
    for k in range(40):
        if k % 2:
            a = value_angle(k / 40)
            groups[group(a)].polygon(sector_polygon(c, 9.93, 10.35, a, 0.05, 0.05))
    for ticks in groups:
        d.path(ticks.data(), fill=gold)
    labels = []
    for k in range(11):
        v = -10 + 2 * k
        t = ("\u2212" if v < 0 else "") + str(abs(v))
        a = value_angle(k / 10)
        pos = dial_point(c, 12.55, a)
        labels.append(text_path(t, 1.95, pos, weight=0.16, tracking=0.06, valign="middle"))
    d.path(" ".join(labels), fill=CREAM)
    return d


def _scalloped_edge(p, c, r, d, rho, count, outwards):
    """The edge of a circle of radius r about c with `count` round bumps (circles of radius rho
    whose centres lie at distance d, evenly spaced) standing out of it, as one closed outline:
    counter-clockwise on screen for the outer edge, clockwise for an inner one."""
    cos_delta = (d * d + r * r - rho * rho) / (2 * d * r)
    delta = math.degrees(math.acos(cos_delta))
    step = 360 / count
    order = range(count) if outwards else range(count - 1, -1, -1)
    sign = 1 if outwards else -1  # the direction of travel in parameter angle
    first = True
    for k in order:
        t = k * step
        bump = (c[0] + d * math.cos(math.radians(t)), c[1] + d * math.sin(math.radians(t)))

        def around(angle):
            x = c[0] + r * math.cos(math.radians(angle)) - bump[0]
            y = c[1] + r * math.sin(math.radians(angle)) - bump[1]
            return math.degrees(math.atan2(y, x))

        enter, leave = t - sign * delta, t + sign * delta
        a0, a1 = around(enter), around(leave)
        # round the bump on the side that faces away from the circle
        away = t if outwards else t + 180
        while a1 - a0 > 180 and sign > 0 or a0 - a1 > 180 and sign < 0:
            a1 -= sign * 360
        if not (min(a0, a1) <= away <= max(a0, a1) or min(a0, a1) <= away - 360 <= max(a0, a1) or
                min(a0, a1) <= away + 360 <= max(a0, a1)):
            a1 += sign * 360
        p.ellipse_arc(c, r, r, enter - sign * (step - 2 * delta), enter, start=first)
        first = False
        p.ellipse_arc(bump, rho, rho, a0, a1, start=False)
    p.close()


def offset_ornament_ring():
    d = Doc("offset_ornament_ring")
    c = d.centre
    d.ring_pieces(c, 9.3, 5.7, d.radial("olive", c, 9.6,
                                        [(0, "#262509"), (0.6, "#302f10"), (0.8, "#4a481c"),
                                         (1, "#67652d")]))
    # scalloped rim
    rim = Path()
    _scalloped_edge(rim, c, 9.45, 9.28, 0.42, 36, outwards=True)
    _scalloped_edge(rim, c, 9.0, 9.28, 0.42, 36, outwards=False)
    d.path(rim.data(), fill=OLIVE_LIGHT)
    # lace: twelve petals, a loop and an arch between each two of them. Strokes are kept to
    # smooth curves and butt ends, which every renderer joins and caps alike.
    petal_edge = Path()
    petal_face = Path()
    lace = Path()
    dots = Path()

    def petal(p, a, shrink):
        """One petal along the clock angle a, shrunk about its middle by `shrink`."""
        mid = dial_point(c, 7.5, a)
        p.xf = Affine.translate(*mid) @ Affine.scale(shrink) @ Affine.translate(-mid[0], -mid[1])
        root = dial_point(c, 6.2, a)
        p.move(root)
        p.cubic(dial_point(c, 6.6, a - 9), dial_point(c, 7.85, a - 12), dial_point(c, 7.55, a - 7.5))
        p.cubic(dial_point(c, 8.05, a - 4.5), dial_point(c, 8.45, a - 1.5), dial_point(c, 8.7, a))
        p.cubic(dial_point(c, 8.45, a + 1.5), dial_point(c, 8.05, a + 4.5), dial_point(c, 7.55, a + 7.5))
        p.cubic(dial_point(c, 7.85, a + 12), dial_point(c, 6.6, a + 9), root)
        p.close()

    for k in range(12):
        a = k * 30
        petal(petal_edge, a, 1.0)
        petal(petal_face, a, 0.78)
        lace.move(dial_point(c, 6.75, a))
        lace.line(dial_point(c, 8.1, a))
        between = a + 15
        lace.ellipse(dial_point(c, 8.05, between), 0.38)
        # the arch from the root of one petal up under the loop and down to the next
        lace.move(dial_point(c, 6.2, a))
        lace.cubic(dial_point(c, 6.9, a + 3), dial_point(c, 7.67, between - 5),
                   dial_point(c, 7.67, between))
        lace.cubic(dial_point(c, 7.67, between + 5), dial_point(c, 6.9, a + 27),
                   dial_point(c, 6.2, a + 30))
        dots.ellipse(dial_point(c, 8.05, between), 0.14)
        dots.ellipse(dial_point(c, 6.5, between), 0.2)
    d.path(petal_edge.data(), fill="#d8d283")
    d.path(petal_face.data(), fill="#7e7a36")
    d.path(lace.data(), stroke="#d8d283", width=0.1)
    d.path(dots.data(), fill="#e5de93")
    inner = Path()
    inner.ring(c, 5.95, 5.7)
    d.path(inner.data(), fill=OLIVE_LIGHT)
    return d


def offset_star():
    d = Doc("offset_star")
    c = d.centre
    light, dark = Path(), Path()
    for k in range(16):
        a = k * 22.5
        r_tip = 5.0 if k % 2 == 0 else 3.6
        tip = dial_point(c, r_tip, a)
        lft = dial_point(c, 1.45, a - 11.25)
        rgt = dial_point(c, 1.45, a + 11.25)
        light.polygon([c, lft, tip])
        dark.polygon([c, tip, rgt])
    d.path(dark.data(), fill=d.linear("dark", (c[0] - 5, c[1] - 5), (c[0] + 5, c[1] + 5),
                                      [(0, "#b58a35"), (1, "#5c4310")]))
    d.path(light.data(), fill=d.linear("light", (c[0] - 5, c[1] - 5), (c[0] + 5, c[1] + 5),
                                       [(0, "#fff2c2"), (1, "#c69a40")]))
    d.circle(c, 1.9, fill=d.radial("boss", c, 1.9,
                                   [(0, "#3a2c0c"), (0.75, "#1a1405"), (1, "#8a6a26")]))
    return d


def needle(name, length, half_width, hub, tail, light, dark, hub_stops, counterweight=0.0):
    """A two-faceted blade from the page centre up, a short tail and a domed hub; the tail may end
    in a counterweight ring of that outer radius."""
    d = Doc(name)
    c = d.centre
    tip = (c[0], c[1] - length)
    bl = (c[0] - half_width, c[1])
    br = (c[0] + half_width, c[1])
    tail_y = c[1] + tail
    lp, dp = Path(), Path()
    lp.polygon([tip, bl, (c[0], c[1])])
    dp.polygon([tip, (c[0], c[1]), br])
    lp.polygon([bl, (c[0] - half_width * 1.2, tail_y - half_width), (c[0], tail_y),
                (c[0], c[1])])
    dp.polygon([br, (c[0], c[1]), (c[0], tail_y), (c[0] + half_width * 1.2, tail_y - half_width)])
    d.path(lp.data(), fill=light)
    d.path(dp.data(), fill=dark)
    if counterweight:
        ring = Path()
        ring.ring((c[0], tail_y), counterweight, counterweight * 0.5)
        d.path(ring.data(), fill=d.linear("weight", (c[0] - counterweight, 0),
                                          (c[0] + counterweight, 0), [(0, light), (1, dark)]))
    d.circle(c, hub, fill=d.radial("hub", (c[0] - hub * 0.3, c[1] - hub * 0.3), hub * 1.3,
                                   hub_stops))
    d.circle(c, hub * 0.32, fill="#000000", opacity=0.55)
    return d


def offset_needle():
    return needle("offset_needle", 10.25, 0.62, 1.45, 3.0, "#79aefc", "#2453b8",
                  [(0, "#a9c9ff"), (0.5, "#2e63cc"), (1, "#0c2460")], counterweight=0.7)


def fine_needle():
    return needle("fine_needle", 8.35, 0.5, 1.15, 2.45, "#79aefc", "#2453b8",
                  [(0, "#a9c9ff"), (0.5, "#2e63cc"), (1, "#0c2460")], counterweight=0.58)


def gain_needle():
    return needle("gain_needle", 4.05, 0.32, 0.75, 1.2, "#7fe08c", "#1f8a35",
                  [(0, "#c8f5cf"), (0.5, "#2a9c42"), (1, "#0b3d16")])


def fine_dial_face():
    d = Doc("fine_dial_face")
    c = d.centre
    d.circle(c, 9.05, fill=d.radial("face", c, 9.05,
                                    [(0, "#9c9848"), (0.55, "#6e6c2e"), (0.9, "#4a4919"),
                                     (1, "#2b2a0d")]))
    d.ring_pieces(c, 9.05, 8.8, d.linear("rim", (0, 0), (d.w, d.h), GOLD))
    rays = Path()
    for k in range(32):
        a = k * 11.25
        r_out = 5.3 if k % 2 == 0 else 4.1
        rays.polygon(sector_polygon(c, 0.6, r_out, a, 0.32, 0.0))
    d.path(rays.data(), fill="#e4dc98", opacity=0.55)
    ticks = Path()
    for k in range(11):
        a = value_angle(k / 10)
        big = k in (0, 5, 10)
        ticks.polygon(sector_polygon(c, 7.55 if big else 7.9, 8.7, a, 0.16 if big else 0.1,
                                     0.16 if big else 0.1))
    d.path(ticks.data(), fill=CREAM)
    marks = []
    for v, t in ((0, "\u22121"), (0.5, "0"), (1, "1")):
        pos = dial_point(c, 6.25, value_angle(v))
        marks.append(text_path(t, 1.75, pos, weight=0.17, tracking=0.05, valign="middle"))
    d.path(" ".join(marks), fill=CREAM)
    return d


def gain_dial_face():
    d = Doc("gain_dial_face")
    c = d.centre
    red = d.radial("red", c, 4.0, [(0, "#5a0c0c"), (0.7, "#7d1414"), (1, "#a3231d")])
    # a dark plate that carries the marks
    d.circle(c, 5.2, fill=d.radial("plate", c, 5.2, [(0, "#1a0707"), (0.8, "#120404"),
                                                     (1, "#2a0c0a")]))
    d.circle(c, 2.95, fill="#1c0606")
    d.ring_pieces(c, 4.0, 2.95, red)
    # the left half filled: the inverting half of the travel
    half = Path()
    half.move((c[0], c[1] - 3.0))
    half.ellipse_arc(c, 3.0, 3.0, -90, -270, start=False)
    half.close()
    d.path(half.data(), fill=red)
    ticks = Path()
    for v in (0, 0.5, 1):
        ticks.polygon(sector_polygon(c, 3.15, 4.0, value_angle(v), 0.12, 0.12))
    d.path(ticks.data(), fill=CREAM)
    d.path(text_path("Inv", 0.95, (c[0] - 1.95, c[1] + 0.05), weight=0.2, tracking=0.1,
                     valign="middle"), fill=CREAM)
    marks = []
    for v, t in ((0, "\u22121"), (0.5, "0"), (1, "1")):
        pos = dial_point(c, 4.62, value_angle(v))
        marks.append(text_path(t, 0.98, pos, weight=0.2, tracking=0.05, valign="middle"))
    d.path(" ".join(marks), fill=CREAM)
    return d


def gain_label():
    d = Doc("gain_label")
    size = 1.32
    d.path(text_path("Gain", size, d.centre, weight=0.16, tracking=0.1, valign="middle"),
           fill="#e0392f")
    return d


def bypass(name, lit):
    d = Doc(name)
    h = d.h
    # both states share this layout about the page centre, so switching them moves nothing
    lamp_c = (d.w / 2 + 4.45, h / 2)
    bezel, lens = 2.55, 2.0
    # logotype, slanted, as large as the room left of the lamp allows
    skew, weight, tracking = 12, 0.17, 0.07
    room = (lamp_c[0] - bezel - 0.45) - (d.w / 2 - 7.0)
    size = room / (text_width("Quorbel", weight, tracking) + math.tan(math.radians(skew)))
    logo_c = ((d.w / 2 - 7.0 + lamp_c[0] - bezel - 0.45) / 2, h / 2)
    logo = dict(weight=weight, tracking=tracking, skew=skew, valign="middle")
    # the Q's tail runs on under the rest of the word as a tapering swash
    width = text_width("Quorbel", weight, tracking)
    logo_xf = Affine.translate(*logo_c) @ Affine.scale(size, -size) @ Affine.skew_x(skew) @ \
        Affine.translate(-width / 2, -0.5)

    def swash(xf):
        p = Path(xf)
        p.move((0.66, -0.05))
        p.cubic((1.1, -0.24), (2.2, -0.27), (width + 0.08, -0.1))
        p.cubic((2.2, -0.07), (1.1, -0.03), (0.66, 0.05))
        p.close()
        return p.data()

    logo_text = text_path("Quorbel", size, logo_c, **logo) + " " + swash(logo_xf)
    d.path(text_path("Quorbel", size, (logo_c[0] + 0.06, logo_c[1] + 0.06), **logo) + " " +
           swash(Affine.translate(0.06, 0.06) @ logo_xf), fill="#000000", opacity=0.8)
    d.path(logo_text,
           fill=d.linear("logo", (0, h / 2 - size / 2), (0, h / 2 + size / 2),
                         [(0, "#fff1c4"), (0.55, "#e2bb62"), (1, "#a57b28")]))
    # lamp: brass bezel, lens, highlight
    d.circle(lamp_c, bezel, fill=d.linear("bezel", (lamp_c[0] - bezel, lamp_c[1] - bezel),
                                          (lamp_c[0] + bezel, lamp_c[1] + bezel), GOLD))
    d.circle(lamp_c, lens + 0.15, fill="#0d0b05")
    if lit:
        # the light spilling onto the bezel
        d.circle(lamp_c, bezel, fill=d.radial("glow", lamp_c, bezel,
                                              [(0, "#fff3a0/0"), (0.74, "#fff3a0/0"),
                                               (0.82, "#ffe060/0.7"), (1, "#ffd000/0")]))
        d.circle(lamp_c, lens, fill=d.radial("lens", lamp_c, lens,
                                             [(0, "#fffef0"), (0.35, "#fff07a"),
                                              (0.75, "#f5c400"), (1, "#b07a00")]))
        highlight = 0.6
    else:
        d.circle(lamp_c, lens, fill=d.radial("lens", lamp_c, lens,
                                             [(0, "#6d6b32"), (0.6, "#4a4920"),
                                              (1, "#24230c")]))
        highlight = 0.2
    p = Path()
    p.ellipse((lamp_c[0] - 0.65, lamp_c[1] - 0.8), 0.75, 0.42)
    d.path(p.data(), fill="#ffffff", opacity=highlight)
    return d


def spiral(start, heading, segments, steps=10):
    """Pieces (centre, radius, t0, t1, half-width) of a clockwise spiral in a y-up space.

    It leaves `start` in the direction `heading` (degrees) and runs through `segments` of
    (radius, sweep in degrees, half-width at the start, half-width at the end); each segment's
    circle touches the previous one where they meet, so the curve turns smoothly.
    """
    phi = heading + 90  # position angle on the circle: clockwise travel, centre on the right
    centre = (start[0] - segments[0][0] * math.cos(math.radians(phi)),
              start[1] - segments[0][0] * math.sin(math.radians(phi)))
    pieces = []
    prev = segments[0][0]
    for rad, sweep, w0, w1 in segments:
        u = (math.cos(math.radians(phi)), math.sin(math.radians(phi)))
        centre = (centre[0] + (prev - rad) * u[0], centre[1] + (prev - rad) * u[1])
        for s in range(steps):
            a0 = phi - sweep * s / steps
            a1 = phi - sweep * (s + 1) / steps
            pieces.append((centre, rad, a1, a0, w0 + (w1 - w0) * (s + 0.5) / steps))
        phi -= sweep
        prev = rad
    end = (centre[0] + prev * math.cos(math.radians(phi)),
           centre[1] + prev * math.sin(math.radians(phi)))
    return pieces, end


def spiral_outline(p, pieces):
    """The spiral of `pieces` (from spiral()) as one closed outline: its outer edge in the
    direction of travel, a round end, the inner edge back and a round start."""
    # each piece is (centre, radius, end angle, start angle, half-width): travel runs clockwise
    # in y-up space, from the larger angle to the smaller
    def mid(cc, rad, t):
        return (cc[0] + rad * math.cos(math.radians(t)), cc[1] + rad * math.sin(math.radians(t)))

    for i, (cc, rad, t_end, t_start, wdt) in enumerate(pieces):
        p.ellipse_arc(cc, rad + wdt, rad + wdt, t_start, t_end, start=i == 0)
    cc, rad, t_end, _, wdt = pieces[-1]
    p.ellipse_arc(mid(cc, rad, t_end), wdt, wdt, t_end, t_end - 180, start=False)
    for cc, rad, t_end, t_start, wdt in reversed(pieces):
        p.ellipse_arc(cc, rad - wdt, rad - wdt, t_end, t_start, start=False)
    cc, rad, _, t_start, wdt = pieces[0]
    p.ellipse_arc(mid(cc, rad, t_start), wdt, wdt, t_start + 180, t_start, start=False)
    p.close()


def ornament():
    d = Doc("ornament")
    # the left scroll in design space (y up) from the heart's tip at the origin; the right one is
    # its mirror image
    pieces, end = spiral((0.0, 0.0), 150, [(6.0, 48, 0.16, 0.3), (1.35, 225, 0.3, 0.24),
                                            (0.8, 180, 0.24, 0.16), (0.45, 160, 0.16, 0.11)])
    xs, ys = [], []
    for (cc, rad, a0, a1, wdt) in pieces:
        for k in range(11):
            a = math.radians(a0 + (a1 - a0) * k / 10)
            x, y = cc[0] + rad * math.cos(a), cc[1] + rad * math.sin(a)
            xs += [x - wdt, x + wdt, -x - wdt, -x + wdt]
            ys += [y - wdt, y + wdt]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    margin = 0.15
    scale = min((d.w - 2 * margin) / (x1 - x0), (d.h - 2 * margin) / (y1 - y0))
    to_doc = Affine.translate(d.w / 2, d.h / 2) @ Affine.scale(scale, -scale) @ \
        Affine.translate(-(x0 + x1) / 2, -(y0 + y1) / 2)
    copper = d.linear("copper", (0, 0), (0, d.h),
                      [(0, "#f3b884"), (0.35, "#c7773a"), (0.7, "#8a4518"), (1, "#d9915a")])
    # each scroll is a path of its own: the mirror image winds the other way round
    for mirror in (1, -1):
        p = Path(to_doc @ Affine.scale(mirror, 1))
        spiral_outline(p, pieces)
        p.ellipse(end, 0.2)
        d.path(p.data(), fill=copper)
    bud = Path(to_doc)
    bud.ellipse((0, 0.12), 0.32)
    d.path(bud.data(), fill=copper)
    return d


DOCUMENTS = [
    background, panel,
    lambda: unit_label("offset_unit_label", 0.22),
    offset_scale, offset_ornament_ring, offset_star, offset_needle,
    lambda: unit_label("fine_unit_label", 0.15),
    fine_dial_face, fine_needle, gain_label, gain_dial_face, gain_needle,
    lambda: bypass("bypass_off", True), lambda: bypass("bypass_on", False),
    ornament,
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resource")
    os.makedirs(out, exist_ok=True)
    for make in DOCUMENTS:
        d = make()
        with open(os.path.join(out, d.name + ".svg"), "w") as f:
            f.write(d.text())


if __name__ == "__main__":
    main()
