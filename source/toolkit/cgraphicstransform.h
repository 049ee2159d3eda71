// A 2-D affine transform: x' = m11·x + m12·y + dx, y' = m21·x + m22·y + dy.
// Plain value type, no allocation. Angles are in degrees; positive turns clockwise on screen
// (y grows downwards).
#pragma once

#include "toolkit/crect.h"

namespace VSTGUI {

struct CGraphicsTransform {
    double m11 = 1;
    double m12 = 0;
    double m21 = 0;
    double m22 = 1;
    double dx = 0;
    double dy = 0;

    constexpr CGraphicsTransform() = default;
    constexpr CGraphicsTransform(double m11, double m12, double m21, double m22, double dx,
                                 double dy)
        : m11(m11), m12(m12), m21(m21), m22(m22), dx(dx), dy(dy) {}

    // The operations below apply after the existing ones: translate(10, 0) followed by
    // scale(2, 2) maps p to 2·(p + 10).
    CGraphicsTransform& translate(double tx, double ty);
    CGraphicsTransform& translate(const CPoint& p) { return translate(p.x, p.y); }
    CGraphicsTransform& scale(double sx, double sy);
    CGraphicsTransform& rotate(double degrees);
    CGraphicsTransform& rotate(double degrees, const CPoint& center);

    // The inverse, or the identity when the transform cannot be inverted.
    CGraphicsTransform inverse() const;
    bool isInvariant() const;

    CPoint& transform(CPoint& p) const;
    CPoint transform(const CPoint& p) const;
    // Maps the two corners and normalizes: exact for scale and translation only.
    CRect& transform(CRect& r) const;
    CRect transform(const CRect& r) const;
    // Maps a displacement: the linear part only, without dx and dy.
    CPoint transformDelta(const CPoint& delta) const;

    // (a * b)(p) == a(b(p)).
    friend CGraphicsTransform operator*(const CGraphicsTransform& a, const CGraphicsTransform& b);
    friend bool operator==(const CGraphicsTransform& a, const CGraphicsTransform& b) {
        return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 &&
               a.dx == b.dx && a.dy == b.dy;
    }
    friend bool operator!=(const CGraphicsTransform& a, const CGraphicsTransform& b) {
        return !(a == b);
    }
};

} // namespace VSTGUI
