/*
 * Implements the transform arithmetic: composition by matrix product, and builders that compose
 * each new operation on the left so it applies after the existing ones. It also provides inversion
 * and the mapping of points, rectangles and displacements.
 */
#include "toolkit/cgraphicstransform.h"

#include <cmath>

namespace VSTGUI {
namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

CGraphicsTransform operator*(const CGraphicsTransform& a, const CGraphicsTransform& b) {
    // The linear parts multiply, and b's translation is mapped by a's linear part before a's own
    // is added.
    return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
            a.m11 * b.dx + a.m12 * b.dy + a.dx, a.m21 * b.dx + a.m22 * b.dy + a.dy};
}

CGraphicsTransform& CGraphicsTransform::translate(double tx, double ty) {
    // Adding to dx and dy alone equals composing a translation on the left, since translation
    // leaves the linear part untouched.
    dx += tx;
    dy += ty;
    return *this;
}

CGraphicsTransform& CGraphicsTransform::scale(double sx, double sy) {
    return *this = CGraphicsTransform(sx, 0, 0, sy, 0, 0) * *this;
}

CGraphicsTransform& CGraphicsTransform::rotate(double degrees) {
    const double radians = degrees * (kPi / 180.0);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // rotate(90) maps (1, 0) to (0, 1), downwards on screen, hence clockwise.
    return *this = CGraphicsTransform(c, -s, s, c, 0, 0) * *this;
}

CGraphicsTransform& CGraphicsTransform::rotate(double degrees, const CPoint& center) {
    translate(-center.x, -center.y);
    rotate(degrees);
    return translate(center.x, center.y);
}

CGraphicsTransform CGraphicsTransform::inverse() const {
    const double det = m11 * m22 - m12 * m21;
    if (det == 0 || !std::isfinite(det))
        return {};
    // Example: translate(10, 0) then scale(2, 2) gives m11 = 2, dx = 20; the inverse has m11 =
    // 0.5, dx = −10.
    CGraphicsTransform result(m22 / det, -m12 / det, -m21 / det, m11 / det, 0, 0);
    result.dx = -(result.m11 * dx + result.m12 * dy);
    result.dy = -(result.m21 * dx + result.m22 * dy);
    return result;
}

bool CGraphicsTransform::isInvariant() const {
    return *this == CGraphicsTransform();
}

CPoint& CGraphicsTransform::transform(CPoint& p) const {
    // Temporaries keep p.x from being overwritten before y is computed.
    const double x = m11 * p.x + m12 * p.y + dx;
    const double y = m21 * p.x + m22 * p.y + dy;
    p.x = x;
    p.y = y;
    return p;
}

CPoint CGraphicsTransform::transform(const CPoint& p) const {
    CPoint result = p;
    return transform(result);
}

CRect& CGraphicsTransform::transform(CRect& r) const {
    const CPoint topLeft = transform(r.getTopLeft());
    const CPoint bottomRight = transform(r.getBottomRight());
    r = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    return r.normalize();
}

CRect CGraphicsTransform::transform(const CRect& r) const {
    CRect result = r;
    return transform(result);
}

CPoint CGraphicsTransform::transformDelta(const CPoint& delta) const {
    return {m11 * delta.x + m12 * delta.y, m21 * delta.x + m22 * delta.y};
}

} // namespace VSTGUI
