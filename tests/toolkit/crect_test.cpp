/*
 * Checks CRect's geometry with fixed numbers: half-open point containment, emptiness of flat,
 * inverted and NaN rectangles, intersection, outward rounding, union, normalising, moving,
 * insetting, construction from an origin and a size, the centre, and overlap that needs a shared
 * area.
 */
#include "toolkit/crect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VSTGUI;

// The left and top edges count as inside and the right and bottom edges do not, so (10, 20) is in
// while (30, 25) and (15, 40) are out, and points 0.01 short of the far edges are in.
TEST(CRect, PointInsideIsHalfOpen) {
    const CRect r(10, 20, 30, 40);
    struct Case {
        CPoint p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},  {{29.99, 39.99}, true}, {{30, 25}, false},
        {{15, 40}, false}, {{9.99, 25}, false},    {{15, 19.99}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, r.pointInside(c.p)) << c.p.x << "," << c.p.y;
}

TEST(CRect, EmptinessIncludesInvertedAndNaN) {
    EXPECT_FALSE(CRect(0, 0, 1, 1).isEmpty());
    EXPECT_TRUE(CRect(0, 0, 0, 5).isEmpty());
    EXPECT_TRUE(CRect(5, 0, 0, 5).isEmpty());
    // A NaN bottom is expected to count as empty, just as a zero or negative size does.
    EXPECT_TRUE(CRect(0, 0, 5, NAN).isEmpty());
}

TEST(CRect, BoundIntersectsAndNeverGoesNegative) {
    // The result keeps the larger left and top and the smaller right and bottom: max(0, 5),
    // min(10, 20).
    EXPECT_EQ(CRect(5, 5, 10, 10), CRect(0, 0, 10, 10).bound(CRect(5, 5, 20, 20)));
    // Rectangles with no common area must give an empty result whose width and height are not
    // negative.
    const CRect disjoint = CRect(0, 0, 10, 10).bound(CRect(20, 30, 40, 50));
    EXPECT_TRUE(disjoint.isEmpty());
    EXPECT_GE(disjoint.getWidth(), 0);
    EXPECT_GE(disjoint.getHeight(), 0);
}

TEST(CRect, ShapingOperations) {
    // Left and top round down and right and bottom round up: 1.5 becomes 1, 2.2 becomes 2, 3.1
    // becomes 4 and 5.9 becomes 6.
    EXPECT_EQ(CRect(1, 2, 4, 6), CRect(1.5, 2.2, 3.1, 5.9).makeIntegral());
    EXPECT_EQ(CRect(-1, 0, 10, 12), CRect(0, 0, 10, 10).unite(CRect(-1, 5, 3, 12)));
    EXPECT_EQ(CRect(1, 2, 5, 8), CRect(5, 8, 1, 2).normalize());
    EXPECT_EQ(CRect(20, 30, 30, 45), CRect(0, 0, 10, 15).moveTo({20, 30}));
    EXPECT_EQ(CRect(2, 3, 8, 7), CRect(0, 0, 10, 10).inset(2, 3));
    // Built from an origin and a size: (1, 2) plus (3, 4) gives a right of 4 and a bottom of 6.
    EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 4, 6));
    // The centre is ((1 + 4) / 2, (2 + 6) / 2) = (2.5, 4).
    EXPECT_EQ(CPoint(2.5, 4), CRect(1, 2, 4, 6).getCenter());
}

TEST(CRect, OverlapNeedsSharedArea) {
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.rectOverlap(CRect(9, 9, 20, 20)));
    // Sharing only the line x = 10 is not an overlap, because the right edge is exclusive.
    EXPECT_FALSE(r.rectOverlap(CRect(10, 0, 20, 10))); // touching edges only
    EXPECT_FALSE(r.rectOverlap(CRect(0, 10, 10, 20)));
}
