/*
 * Tests CGraphicsTransform's composition order, constructor field layout, rotation direction,
 * inverse and rectangle mapping against points worked out by hand, within a tolerance of 1e-12.
 */
#include "toolkit/cgraphicstransform.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {
void expectNear(const CPoint& expected, const CPoint& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-12);
    EXPECT_NEAR(expected.y, actual.y, 1e-12);
}
} // namespace

TEST(CGraphicsTransform, LaterOperationsApplyAfterEarlierOnes) {
    // translate(10, 0) then scale(2, 2) maps p to 2·(p + 10).
    expectNear({22, 4}, CGraphicsTransform().translate(10, 0).scale(2, 2).transform(CPoint(1, 2)));
    // Here the scale applies first and then the shift: 2·(1, 2) + (10, 0) = (12, 4).
    expectNear({12, 4}, CGraphicsTransform().scale(2, 2).translate(10, 0).transform(CPoint(1, 2)));
}

TEST(CGraphicsTransform, FieldsAndProductFollowTheirDefinition) {
    const CGraphicsTransform t(1, 2, 3, 4, 5, 6); // x' = x + 2y + 5, y' = 3x + 4y + 6
    expectNear({1 + 4 + 5, 3 + 8 + 6}, t.transform(CPoint(1, 2)));
    const CGraphicsTransform s = CGraphicsTransform().scale(3, 3);
    // The product s * t applies t first and s second, the same as calling transform twice.
    expectNear(s.transform(t.transform(CPoint(1, 2))), (s * t).transform(CPoint(1, 2)));
}

TEST(CGraphicsTransform, PositiveRotationTurnsClockwiseOnScreen) {
    // +x turned by 90° points down (+y), since y grows downwards.
    expectNear({0, 1}, CGraphicsTransform().rotate(90).transform(CPoint(1, 0)));
    // (20, 10) lies 10 to the right of the pivot (10, 10). A quarter turn moves it 10 below the
    // pivot, to (10, 20).
    expectNear({10, 20}, CGraphicsTransform().rotate(90, {10, 10}).transform(CPoint(20, 10)));
}

TEST(CGraphicsTransform, InverseUndoesAndSingularGivesIdentity) {
    const auto t = CGraphicsTransform().rotate(30).scale(2, 0.5).translate(7, -3);
    expectNear({4, 9}, t.inverse().transform(t.transform(CPoint(4, 9))));
    // scale(0, 1) has a zero determinant, so inverse falls back to the identity, which isInvariant
    // reports.
    EXPECT_TRUE(CGraphicsTransform().scale(0, 1).inverse().isInvariant());
}

TEST(CGraphicsTransform, RectanglesMapTwoCornersAndStayNormalized) {
    // The corners map (1, 2) → (12, 4) and (11, 12) → (32, 24).
    EXPECT_EQ(CRect(12, 4, 32, 24),
              CGraphicsTransform().scale(2, 2).translate(10, 0).transform(CRect(1, 2, 11, 12)));
    // The mirror sends left 10 to −10 and right 20 to −20. The result is reordered so that left
    // stays below right.
    EXPECT_EQ(CRect(-20, 0, -10, 10),
              CGraphicsTransform().scale(-1, 1).transform(CRect(10, 0, 20, 10)));
}
