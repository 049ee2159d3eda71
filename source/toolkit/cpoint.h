// A point (or a size) in view coordinates. Plain value type, no allocation.
#pragma once

namespace VSTGUI {

// Every coordinate of the toolkit, in pixels of the coordinate space it belongs to.
using CCoord = double;

struct CPoint {
    CCoord x = 0;
    CCoord y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord x, CCoord y) : x(x), y(y) {}

    CPoint& offset(CCoord dx, CCoord dy) {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset(const CPoint& delta) { return offset(delta.x, delta.y); }
    CPoint& offsetInverse(const CPoint& delta) { return offset(-delta.x, -delta.y); }

    CPoint& operator+=(const CPoint& other) { return offset(other); }
    CPoint& operator-=(const CPoint& other) { return offsetInverse(other); }
    friend CPoint operator+(CPoint a, const CPoint& b) { return a += b; }
    friend CPoint operator-(CPoint a, const CPoint& b) { return a -= b; }
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const CPoint& a, const CPoint& b) { return !(a == b); }
};

} // namespace VSTGUI
