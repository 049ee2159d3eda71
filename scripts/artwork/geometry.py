"""Path geometry for the editor artwork: affine maps, cubic arcs and filled outlines.

Everything is built in a design space with y pointing up and written out through an affine map
into the document's space (millimetres, y down). Arcs become cubic Bezier curves before the map is
applied, so any map (scale, skew, mirror, rotation) keeps them exact.

Outlines of strokes ("capsules" and "arc bands") are closed shapes that all wind the same way, so
that any number of them in one path fill as their union under the non-zero rule.
"""

import math


class Affine:
    """x' = a*x + c*y + e, y' = b*x + d*y + f."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, e=0.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    def __matmul__(self, other):
        """self after other."""
        a1, b1, c1, d1, e1, f1 = self.m
        a2, b2, c2, d2, e2, f2 = other.m
        return Affine(a1 * a2 + c1 * b2, b1 * a2 + d1 * b2,
                      a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
                      a1 * e2 + c1 * f2 + e1, b1 * e2 + d1 * f2 + f1)

    def apply(self, p):
        a, b, c, d, e, f = self.m
        x, y = p
        return (a * x + c * y + e, b * x + d * y + f)

    @staticmethod
    def translate(x, y):
        return Affine(1, 0, 0, 1, x, y)

    @staticmethod
    def scale(sx, sy=None):
        return Affine(sx, 0, 0, sx if sy is None else sy, 0, 0)

    @staticmethod
    def rotate(degrees):
        """Counter-clockwise in a y-up space."""
        t = math.radians(degrees)
        return Affine(math.cos(t), math.sin(t), -math.sin(t), math.cos(t), 0, 0)

    @staticmethod
    def skew_x(degrees):
        return Affine(1, 0, math.tan(math.radians(degrees)), 1, 0, 0)


def num(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def polar(c, r, degrees):
    """Point at `degrees` counter-clockwise from +x in a y-up space."""
    t = math.radians(degrees)
    return (c[0] + r * math.cos(t), c[1] + r * math.sin(t))


def dial_point(c, r, clock_degrees):
    """Point on a dial in document space (y down): 0 degrees is twelve o'clock, positive clockwise."""
    t = math.radians(clock_degrees)
    return (c[0] + r * math.sin(t), c[1] - r * math.cos(t))


class Path:
    """Collects sub-paths in design space and writes SVG path data in document space."""

    def __init__(self, xf=None):
        self.xf = xf or Affine()
        self.parts = []
        self.pen = None
        self.grow = 0.0  # added to the half-width of every stroke outline and dot

    def dot(self, c, r):
        self.ellipse(c, r + self.grow)

    def with_transform(self, xf):
        """Further drawing goes through `xf` first, then the current map."""
        self.xf = self.xf @ xf
        return self

    def _pt(self, p):
        x, y = self.xf.apply(p)
        return f"{num(x)},{num(y)}"

    def move(self, p):
        self.parts.append("M" + self._pt(p))
        self.pen = p

    def line(self, p):
        self.parts.append("L" + self._pt(p))
        self.pen = p

    def cubic(self, c1, c2, p):
        self.parts.append("C" + self._pt(c1) + " " + self._pt(c2) + " " + self._pt(p))
        self.pen = p

    def close(self):
        self.parts.append("Z")

    def ellipse_arc(self, c, rx, ry, t0, t1, start=True):
        """Elliptic arc by parameter angle, t0 to t1 in degrees (either direction)."""
        pieces = max(1, int(math.ceil(abs(t1 - t0) / 90.0 - 1e-9)))
        dt = math.radians(t1 - t0) / pieces
        k = 4.0 / 3.0 * math.tan(dt / 4.0)
        t = math.radians(t0)

        def at(t):
            return (c[0] + rx * math.cos(t), c[1] + ry * math.sin(t))

        def tangent(t):
            return (-rx * math.sin(t), ry * math.cos(t))

        if start:
            self.move(at(t))
        else:
            self.line(at(t))
        for _ in range(pieces):
            p0, d0 = at(t), tangent(t)
            p1, d1 = at(t + dt), tangent(t + dt)
            self.cubic((p0[0] + k * d0[0], p0[1] + k * d0[1]),
                       (p1[0] - k * d1[0], p1[1] - k * d1[1]), p1)
            t += dt

    # Closed shapes. Those that a union relies on wind counter-clockwise in design space.

    def polygon(self, pts, ccw=True):
        area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                   for i in range(len(pts)))
        if (area > 0) != ccw:
            pts = list(reversed(pts))
        self.move(pts[0])
        for p in pts[1:]:
            self.line(p)
        self.close()

    def ellipse(self, c, rx, ry=None, ccw=True):
        ry = rx if ry is None else ry
        if ccw:
            self.ellipse_arc(c, rx, ry, 0, 360)
        else:
            self.ellipse_arc(c, rx, ry, 360, 0)
        self.close()

    def annulus_sector(self, c, r_out, r_in, t0, t1):
        """The part of a ring between parameter angles t0 and t1 (degrees, either direction)."""
        self.ellipse_arc(c, r_out, r_out, t0, t1)
        self.ellipse_arc(c, r_in, r_in, t1, t0, start=False)
        self.close()

    def ring(self, c, r_out, r_in):
        self.ellipse(c, r_out)
        self.ellipse(c, r_in, ccw=False)

    def capsule(self, a, b, r):
        """A straight stroke from a to b of half-width r with round ends."""
        r += self.grow
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        if length < 1e-9:
            self.ellipse(a, r)
            return
        ang = math.degrees(math.atan2(dy, dx))
        self.move(polar(a, r, ang - 90))
        self.line(polar(b, r, ang - 90))
        self.ellipse_arc(b, r, r, ang - 90, ang + 90, start=False)
        self.line(polar(a, r, ang + 90))
        self.ellipse_arc(a, r, r, ang + 90, ang + 270, start=False)
        self.close()

    def polyline(self, pts, r):
        for a, b in zip(pts, pts[1:]):
            self.capsule(a, b, r)

    def arc_band(self, c, rx, ry, t0, t1, r, caps=True, cap_t0=None, cap_t1=None):
        """A stroke of half-width r along an elliptic arc, t0 < t1 (counter-clockwise); round
        ends where `caps` (or the end's own flag) says so."""
        r += self.grow
        cap_t0 = caps if cap_t0 is None else cap_t0
        cap_t1 = caps if cap_t1 is None else cap_t1
        if t1 < t0:
            t0, t1 = t1, t0
            cap_t0, cap_t1 = cap_t1, cap_t0
        if t1 - t0 >= 360 - 1e-9:
            self.ellipse(c, rx + r, ry + r)
            self.ellipse(c, rx - r, ry - r, ccw=False)
            return

        def mid(t):
            return (c[0] + rx * math.cos(math.radians(t)), c[1] + ry * math.sin(math.radians(t)))

        self.ellipse_arc(c, rx + r, ry + r, t0, t1)
        if cap_t1:
            self.ellipse_arc(mid(t1), r, r, t1, t1 + 180, start=False)
        self.ellipse_arc(c, rx - r, ry - r, t1, t0, start=False)
        if cap_t0:
            self.ellipse_arc(mid(t0), r, r, t0 + 180, t0 + 360, start=False)
        self.close()

    def data(self):
        return " ".join(self.parts)
