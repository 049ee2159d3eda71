/*
 * Implements the rectangle's edits and tests. Each mutator changes the edges in place and returns
 * the rectangle for chaining. Size setters move only the right and bottom edges, and moves shift
 * all four.
 */
#include "toolkit/crect.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VSTGUI {

CRect& CRect::setWidth(CCoord width) {
    right = left + width;
    return *this;
}

CRect& CRect::setHeight(CCoord height) {
    bottom = top + height;
    return *this;
}

// Example: (10, 20, 50, 60) moved to (0, 0) is offset by (−10, −20), giving (0, 0, 40, 40).
CRect& CRect::setTopLeft(const CPoint& p) {
    return offset(p.x - left, p.y - top);
}

CRect& CRect::setSize(const CPoint& newSize) {
    setWidth(newSize.x);
    return setHeight(newSize.y);
}

CRect& CRect::offset(CCoord dx, CCoord dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

CRect& CRect::inset(CCoord dx, CCoord dy) {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
    return *this;
}

bool CRect::pointInside(const CPoint& p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

bool CRect::isEmpty() const {
    // Written with negated greater-than tests so that a NaN edge counts as empty.
    return !(right > left) || !(bottom > top);
}

bool CRect::rectOverlap(const CRect& other) const {
    return right > other.left && left < other.right && bottom > other.top && top < other.bottom;
}

CRect& CRect::bound(const CRect& other) {
    left = std::max(left, other.left);
    top = std::max(top, other.top);
    right = std::min(right, other.right);
    bottom = std::min(bottom, other.bottom);
    // Example: bounding (0, 0, 10, 10) by (20, 20, 30, 30) gives left 20 and right 10, then right
    // is raised to 20. The result is an empty rectangle at (20, 20).
    right = std::max(right, left);
    bottom = std::max(bottom, top);
    return *this;
}

CRect& CRect::unite(const CRect& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return *this;
}

CRect& CRect::normalize() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return *this;
}

// Rounds outwards so the result still covers the original: (0.5, 0.5, 2.2, 2.2) becomes (0, 0, 3,
// 3).
CRect& CRect::makeIntegral() {
    left = std::floor(left);
    top = std::floor(top);
    right = std::ceil(right);
    bottom = std::ceil(bottom);
    return *this;
}

} // namespace VSTGUI
