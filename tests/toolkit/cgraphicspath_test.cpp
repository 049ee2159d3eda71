/*
 * Tests CGraphicsPath by building paths with its add, begin and close calls and then checking the
 * element list, current position, bounding box or hit test that results. Table-driven tests loop
 * over cases under SCOPED_TRACE, so a failure names its case. Each case builds into a fresh path
 * from newPath, so nothing from one case carries into the next.
 */
#include "toolkit/cgraphicspath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/sharedpointer.h"

using namespace VSTGUI;

namespace {

SharedPointer<CGraphicsPath> newPath() {
    // owned adopts the reference that new creates, so the returned SharedPointer is the path's
    // only owner.
    return owned(new CGraphicsPath());
}

// Each edge is compared on its own within the tolerance, so a failure reports which edge is off.
// The tight default suits exact results, and callers loosen it for curve extremes.
void expectRectNear(const CRect& expected, const CRect& actual, double tolerance = 1e-9) {
    EXPECT_NEAR(expected.left, actual.left, tolerance);
    EXPECT_NEAR(expected.top, actual.top, tolerance);
    EXPECT_NEAR(expected.right, actual.right, tolerance);
    EXPECT_NEAR(expected.bottom, actual.bottom, tolerance);
}

// A square ring whose two squares run the same way round.
SharedPointer<CGraphicsPath> ring() {
    auto path = newPath();
    path->addRect(CRect(0, 0, 30, 30));
    // Both squares come from the same addRect call shape, so they wind the same way and the
    // winding number inside the inner square is two rather than zero.
    path->addRect(CRect(10, 10, 20, 20));
    return path;
}

} // namespace

// The expected box is the extent of the drawn outline, not the hull of control points. An empty
// path must give a default-constructed CRect.
TEST(CGraphicsPath, BoundingBoxesAreTight) {
    struct Case {
        const char* name;
        void (*build)(CGraphicsPath&);
        CRect expected;
    };
    const Case cases[] = {
        {"empty", [](CGraphicsPath&) {}, CRect()},
        {"rect", [](CGraphicsPath& p) { p.addRect(CRect(1, 2, 11, 22)); }, CRect(1, 2, 11, 22)},
        {"ellipse", [](CGraphicsPath& p) { p.addEllipse(CRect(0, 0, 40, 20)); },
         CRect(0, 0, 40, 20)},
        {"round rect", [](CGraphicsPath& p) { p.addRoundRect(CRect(5, 5, 25, 15), 4); },
         CRect(5, 5, 25, 15)},
        // The curve peaks at 3/4 of its control points' height.
        {"bezier",
         [](CGraphicsPath& p) {
             p.beginSubpath({0, 0});
             // With these control points y(t) = 300·t·(1−t), which peaks at t = 0.5 with y = 75,
             // so a box taken from the control points (height 100) fails this case.
             p.addBezierCurve({0, 100}, {100, 100}, {100, 0});
         },
         CRect(0, 0, 100, 75)},
        // From 0 to 90 degrees clockwise: the lower right quarter.
        {"quarter arc", [](CGraphicsPath& p) { p.addArc(CRect(0, 0, 20, 20), 0, 90, true); },
         CRect(10, 10, 20, 20)},
        // The same angles the other way round: three quarters of the circle.
        {"three-quarter arc", [](CGraphicsPath& p) { p.addArc(CRect(0, 0, 20, 20), 0, 90, false); },
         CRect(0, 0, 20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = newPath();
        c.build(*path);
        // The looser tolerance allows for floating-point rounding at the curve extremes.
        expectRectNear(c.expected, path->getBoundingBox(), 1e-6);
    }
}

// On the circle with centre (10, 10) and radius 10, angle 0 is (20, 10) and 90 is (10, 20) because
// y grows downwards. Each case gives the expected end point and curve count. The counts match one
// curve per quarter turn: 90° is 1, 270° is 3, and both 360° and 720° are 4 because the sweep is
// capped at one turn.
TEST(CGraphicsPath, ArcsSweepAtMostOneTurnInTheirDirection) {
    struct Case {
        double start, end;
        bool clockwise;
        CPoint last;
        std::size_t curves;
    };
    const Case cases[] = {
        {0, 90, true, {10, 20}, 1},   {0, 90, false, {10, 20}, 3}, {90, 0, true, {20, 10}, 3},
        {0, 360, true, {20, 10}, 4},  {0, 720, true, {20, 10}, 4}, {45, 45, true, {0, 0}, 0},
        {-90, 0, false, {20, 10}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end << " cw " << c.clockwise);
        auto path = newPath();
        path->addArc(CRect(0, 0, 20, 20), c.start, c.end, c.clockwise);
        // Every arc starts its own subpath here, so there is one kBeginSubpath element plus one
        // element per curve.
        ASSERT_EQ(c.curves + 1, path->getElements().size());
        EXPECT_EQ(CGraphicsPath::Element::kBeginSubpath, path->getElements()[0].type);
        // The zero-sweep case produces only the begin element, so its end point is not checked.
        if (c.curves > 0) {
            EXPECT_NEAR(c.last.x, path->getCurrentPosition().x, 1e-9);
            EXPECT_NEAR(c.last.y, path->getCurrentPosition().y, 1e-9);
        }
    }
}

TEST(CGraphicsPath, ArcJoinsAnOpenSubpathWithALine) {
    auto path = newPath();
    path->beginSubpath({10, 10});
    // The arc starts at (20, 10), which is away from the open subpath's point (10, 10). It is
    // joined with a line there instead of starting a new subpath, giving three elements: begin,
    // line and curve.
    path->addArc(CRect(0, 0, 20, 20), 0, 90, true);
    ASSERT_EQ(3u, path->getElements().size());
    EXPECT_EQ(CGraphicsPath::Element::kLine, path->getElements()[1].type);
    EXPECT_EQ(CPoint(20, 10), path->getElements()[1].points[0]);
}

TEST(CGraphicsPath, LinesWithoutASubpathStartOneAtTheCurrentPoint) {
    auto path = newPath();
    path->addLine({5, 5}); // empty path: starts at the line's end
    EXPECT_EQ(CGraphicsPath::Element::kBeginSubpath, path->getElements()[0].type);
    EXPECT_EQ(CPoint(5, 5), path->getElements()[0].points[0]);

    path->clear();
    path->beginSubpath({1, 1});
    path->addLine({9, 1});
    path->closeSubpath();
    path->addLine({9, 9}); // after a close: continues from the closed subpath's start
    const auto& e = path->getElements();
    // The five elements are begin, line, close, then the implicit begin at (1, 1) and the new
    // line.
    ASSERT_EQ(5u, e.size());
    EXPECT_EQ(CGraphicsPath::Element::kBeginSubpath, e[3].type);
    EXPECT_EQ(CPoint(1, 1), e[3].points[0]);
    path->closeSubpath();
    path->closeSubpath(); // nothing open: ignored
    EXPECT_EQ(6u, path->getElements().size());
}

TEST(CGraphicsPath, HitTestFollowsTheFillRuleAndTransform) {
    auto path = ring();
    EXPECT_TRUE(path->hitTest({15, 15}));        // non-zero: the hole is filled
    EXPECT_FALSE(path->hitTest({15, 15}, true)); // even-odd: it is not
    EXPECT_TRUE(path->hitTest({5, 15}, true));
    EXPECT_FALSE(path->hitTest({35, 15}));

    // Later operations apply after earlier ones, so a path point p is tested at 2p + (100, 0).
    CGraphicsTransform t = CGraphicsTransform().scale(2, 2).translate(100, 0);
    // (110, 10) comes from (5, 5), which is inside the outer square but outside the hole.
    EXPECT_TRUE(path->hitTest({110, 10}, true, &t));
    EXPECT_FALSE(path->hitTest({130, 30}, true, &t)); // the hole, mapped
    // (10, 10) comes from (−45, 5), which lies outside the ring.
    EXPECT_FALSE(path->hitTest({10, 10}, false, &t));

    auto circle = newPath();
    circle->addEllipse(CRect(0, 0, 100, 100));
    // (50, 99) is 49 from the centre of the radius-50 circle, and (3, 3) is about 66.5 away.
    EXPECT_TRUE(circle->hitTest({50, 99}));
    EXPECT_FALSE(circle->hitTest({3, 3})); // inside the bounding box, outside the curve
}

TEST(CGraphicsPath, AddPathMapsEveryPointAndCanCopyItself) {
    auto square = newPath();
    square->addRect(CRect(-10, -10, 10, 10));
    auto turned = newPath();
    CGraphicsTransform t = CGraphicsTransform().rotate(45);
    // Every corner of the square is mapped. (±10, ±10) turns into (0, ±10√2) and (±10√2, 0).
    turned->addPath(*square, &t);
    // A square turned by 45 degrees is a diamond; mapping two corners would keep a square.
    const double half = 10 * std::sqrt(2.0);
    expectRectNear(CRect(-half, -half, half, half), turned->getBoundingBox(), 1e-9);
    // (9, 9) is inside the original square, but |9| + |9| = 18 is more than 10√2 ≈ 14.1, so it
    // lies outside the diamond.
    EXPECT_FALSE(turned->hitTest({9, 9}));

    // Adding a path to itself must copy only the elements present before the call, so the count
    // exactly doubles.
    turned->addPath(*turned);
    EXPECT_EQ(2 * square->getElements().size(), turned->getElements().size());
}
