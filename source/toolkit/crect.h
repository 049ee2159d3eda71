// An axis-aligned rectangle given by its corners (left, top, right, bottom). The right and
// bottom edges are outside the rectangle. Plain value type, no allocation.
#pragma once

#include "toolkit/cpoint.h"

namespace VSTGUI {

struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord left, CCoord top, CCoord right, CCoord bottom)
        : left(left), top(top), right(right), bottom(bottom) {}
    // A rectangle at `origin` measuring `size.x` by `size.y`.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    CRect& setWidth(CCoord width);
    CRect& setHeight(CCoord height);

    CPoint getTopLeft() const { return {left, top}; }
    CPoint getBottomRight() const { return {right, bottom}; }
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
    // Moves the top-left corner, keeping the size.
    CRect& setTopLeft(const CPoint& p);
    CRect& moveTo(const CPoint& p) { return setTopLeft(p); }
    // Keeps the top-left corner, changing the size.
    CRect& setSize(const CPoint& size);

    CRect& offset(CCoord dx, CCoord dy);
    CRect& offset(const CPoint& delta) { return offset(delta.x, delta.y); }
    CRect& offsetInverse(const CPoint& delta) { return offset(-delta.x, -delta.y); }
    // Moves every edge inwards by (dx, dy); extend moves them outwards.
    CRect& inset(CCoord dx, CCoord dy);
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
    // The same size at (0, 0).
    CRect& originize() { return offset(-left, -top); }

    // Half-open: left <= x < right and top <= y < bottom.
    bool pointInside(const CPoint& p) const;
    // True when right <= left or bottom <= top (also for NaN edges).
    bool isEmpty() const;
    // True when the two rectangles share a non-empty area.
    bool rectOverlap(const CRect& other) const;

    // Intersects with `other`; the result never has a negative width or height.
    CRect& bound(const CRect& other);
    // The smallest rectangle holding both.
    CRect& unite(const CRect& other);
    // Swaps edges so that left <= right and top <= bottom.
    CRect& normalize();
    // Floors left and top, ceils right and bottom.
    CRect& makeIntegral();

    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
};

} // namespace VSTGUI
