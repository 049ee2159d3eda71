// The SVG parser through its entry points: path commands, transforms, units and the viewBox,
// colours and opacities, gradients, and bad input.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "svg_test_util.h"

using namespace svgtest;

namespace {

using Points = std::vector<std::pair<float, float>>;

// Absolute tolerance shared by `near` and most `EXPECT_NEAR` checks. Tests that need a different
// bound pass their own, such as 1e-4 for gradient values.
const float kTol = 1e-3f;

::testing::AssertionResult near(const Points& expected, const Points& actual, float tol = kTol) {
    // A count mismatch is reported first. This keeps the indexing below within both vectors, and
    // it gives a clearer message than a per-point failure.
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " points, got " << actual.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each coordinate is checked on its own against the absolute tolerance. With the default,
        // (10.0005, 20) still matches (10, 20), but (10.002, 20) fails and names point i.
        if (std::fabs(expected[i].first - actual[i].first) > tol ||
            std::fabs(expected[i].second - actual[i].second) > tol)
            return ::testing::AssertionFailure()
                   << "point " << i << ": expected (" << expected[i].first << ", "
                   << expected[i].second << "), got (" << actual[i].first << ", "
                   << actual[i].second << ")";
    }
    return ::testing::AssertionSuccess();
}

// Collects every stored point of one path, cubic control points included. `pts` packs x and y
// pairs, so point i is at 2i and 2i+1, and `npts` counts points rather than floats.
Points allPoints(const NSVGpath* p) {
    Points out;
    for (int i = 0; i < p->npts; ++i)
        out.emplace_back(p->pts[2 * i], p->pts[2 * i + 1]);
    return out;
}

// The single shape of a document with one element, or null.
const NSVGshape* only(const Image& image) {
    // Null either when parsing failed or when the document produced other than exactly one shape.
    // A non-null assertion on the result therefore also rules out stray extra shapes.
    return image && countShapes(image.get()) == 1 ? image->shapes : nullptr;
}

// --- Path data ---------------------------------------------------------------------------------

TEST(SvgPath, SegmentEndsOfEveryCommand) {
    // Each case pairs path data with the expected segment end points of each subpath and the
    // closed flag of each subpath. An empty subpath list means the path must yield no shape at
    // all.
    const struct {
        const char* d;
        std::vector<Points> subpaths; // segment end points of each subpath
        // One flag per subpath, compared with `NSVGpath::closed`: 1 after z or Z, 0 otherwise.
        std::vector<int> closed;
    } cases[] = {
        {"M10 20 L30 40", {{{10, 20}, {30, 40}}}, {0}},
        {"m10 20 l5 5 5 5", {{{10, 20}, {15, 25}, {20, 30}}}, {0}},
        {"M10 10 20 20 30 10", {{{10, 10}, {20, 20}, {30, 10}}}, {0}},
        {"m10 10 10 0 0 10", {{{10, 10}, {20, 10}, {20, 20}}}, {0}},
        {"M0 0 H10 V10 h-5 v-5", {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}}}, {0}},
        {"M0 0 L10 0 L10 10 Z", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}, {1}},
        {"M0 0 L10 0 L0 0 z", {{{0, 0}, {10, 0}, {0, 0}}}, {1}},
        {"M0 0 L10 0 10 10 z l0 10",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{0, 0}, {0, 10}}},
         {1, 0}},
        {"M0 0 L10 0 z m5 5 l1 1", {{{0, 0}, {10, 0}, {0, 0}}, {{5, 5}, {6, 6}}}, {1, 0}},
        {"M1.5.5L-2e1,3", {{{1.5f, 0.5f}, {-20, 3}}}, {0}},
        {"M0,0L+1E1-1e+0", {{{0, 0}, {10, -1}}}, {0}},
        {"M1 1 M2 2 L3 3", {{{2, 2}, {3, 3}}}, {0}},
        {"M0 0 C10 0 20 10 20 20 s10 20 20 20", {{{0, 0}, {20, 20}, {40, 40}}}, {0}},
        // Arcs: half circles both ways, quarter and three-quarter arcs, radii too small,
        // a zero radius, packed flags and a rotated ellipse.
        {"M0 0 A10 10 0 0 1 20 0", {{{0, 0}, {10, -10}, {20, 0}}}, {0}},
        {"M0 0 A10 10 0 0 0 20 0", {{{0, 0}, {10, 10}, {20, 0}}}, {0}},
        {"M10 0 A10 10 0 0 1 0 10", {{{10, 0}, {0, 10}}}, {0}},
        {"M10 0 A10 10 0 1 1 0 10", {{{10, 0}, {20, 10}, {10, 20}, {0, 10}}}, {0}},
        {"M0 0 A1 1 0 0 1 20 0", {{{0, 0}, {10, -10}, {20, 0}}}, {0}},
        {"M0 0 A0 5 0 0 1 20 0", {{{0, 0}, {20, 0}}}, {0}},
        {"M0 0a10 10 0 0120 0", {{{0, 0}, {10, -10}, {20, 0}}}, {0}},
        {"M0 0 A20 10 90 0 1 0 40", {{{0, 0}, {10, 20}, {0, 40}}}, {0}},
        {"M0 0 A10 10 0 0 1 0 0 L5 5", {{{0, 0}, {5, 5}}}, {0}}, // an arc to itself is nothing
        // Errors: everything before the error stays.
        {"M10 10 L20 20 L30", {{{10, 10}, {20, 20}}}, {0}},
        {"M0 0 L10 10 X 5 5", {{{0, 0}, {10, 10}}}, {0}},
        {"M0 0 L10 10 Z 5 5", {{{0, 0}, {10, 10}, {0, 0}}}, {1}},
        {"M0 0 A10 10 0 2 1 20 0 L1 1", {}, {}},
        {"L10 10", {}, {}},
        {"M10 10", {}, {}},
        {"", {}, {}},
    };
    // Every d string is wrapped in a lone path element and parsed with the helpers' defaults. The
    // d text is streamed into each failure message so the failing case is visible.
    for (const auto& c : cases) {
        Image image = parse(doc(std::string("<path d='") + c.d + "'/>"));
        ASSERT_TRUE(image) << c.d;
        // Cases with no subpaths must still parse, but add no shape. These are a lone moveto,
        // empty data, data starting without a moveto, and an arc whose large-arc flag is 2. That
        // last case drops the whole path, even the L1 1 after it.
        if (c.subpaths.empty()) {
            EXPECT_EQ(0, countShapes(image.get())) << c.d;
            continue;
        }
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.d;
        // Asserted, not expected, because the loop below indexes `c.subpaths` and `c.closed` by
        // the path count it walks.
        ASSERT_EQ(static_cast<int>(c.subpaths.size()), countPaths(s)) << c.d;
        int i = 0;
        // `i` advances together with `p`, so the i-th linked subpath is compared with the i-th
        // expected one.
        for (const NSVGpath* p = s->paths; p; p = p->next, ++i) {
            EXPECT_TRUE(near(c.subpaths[static_cast<std::size_t>(i)], segmentEnds(p))) << c.d;
            EXPECT_EQ(c.closed[static_cast<std::size_t>(i)], p->closed) << c.d;
        }
    }
}

// Checks every stored point rather than only segment ends. Each segment is stored as a cubic, so n
// segments give 3n + 1 points, as in the seven points of two cubics.
TEST(SvgPath, ControlPoints) {
    // The control points of that quarter arc sit k from each end along the tangents. For the last
    // case, from (10, 0) to (0, 10), they are (10, 5.522847) and (5.522847, 10).
    const float k = 0.5522847f * 10; // a quarter circle of radius 10 as one cubic
    const struct {
        const char* d;
        Points points;
    } cases[] = {
        // A line is a cubic with its control points at the thirds.
        {"M0 0 L30 60", {{0, 0}, {10, 20}, {20, 40}, {30, 60}}},
        {"M0 0 C10 0 20 10 20 20 S30 40 40 40",
         {{0, 0}, {10, 0}, {20, 10}, {20, 20}, {20, 30}, {30, 40}, {40, 40}}},
        // S after something else than a cubic: the first control point is the current point.
        {"M0 0 L30 0 S40 10 50 10",
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 0}, {40, 10}, {50, 10}}},
        // Quadratics become cubics with control points at two thirds towards the control.
        {"M0 0 Q30 0 30 30", {{0, 0}, {20, 0}, {30, 10}, {30, 30}}},
        {"M0 0 Q10 0 10 10 T20 20",
         {{0, 0},
          {20.f / 3, 0},
          {10, 10.f / 3},
          {10, 10},
          {10, 10 + 20.f / 3},
          {20 - 20.f / 3, 20},
          {20, 20}}},
        {"M0 0 t30 0", {{0, 0}, {0, 0}, {10, 0}, {30, 0}}},
        {"M10 0 A10 10 0 0 1 0 10", {{10, 0}, {10, k}, {k, 10}, {0, 10}}},
    };
    // The tolerance equals `kTol`. Fractional control points such as 20/3 rely on it.
    for (const auto& c : cases) {
        Image image = parse(doc(std::string("<path d='") + c.d + "'/>"));
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.d;
        EXPECT_TRUE(near(c.points, allPoints(s->paths), 1e-3f)) << c.d;
    }
}

// Each case gives the element text, its segment ends, the closed flag, and bounds in the order min
// x, min y, max x, max y. An empty end list means the element is rejected.
TEST(SvgPath, BasicShapes) {
    // Unscaled here; it is multiplied by the radius 10 in the final check.
    const float k = 0.5522847f;
    const struct {
        const char* element;
        std::vector<Points> ends;
        int closed;
        // Order is min x, min y, max x, max y. For example, the rect at (10, 20) sized 30 by 40
        // gives {10, 20, 40, 60}.
        float bounds[4];
    } cases[] = {
        {"<rect x='10' y='20' width='30' height='40'/>",
         {{{10, 20}, {40, 20}, {40, 60}, {10, 60}, {10, 20}}},
         1,
         {10, 20, 40, 60}},
        {"<rect x='0' y='0' width='40' height='20' rx='5'/>",
         {{{5, 0}, {35, 0}, {40, 5}, {40, 15}, {35, 20}, {5, 20}, {0, 15}, {0, 5}, {5, 0}}},
         1,
         {0, 0, 40, 20}},
        // ry alone sets rx too; radii are cut to half the sides.
        {"<rect width='40' height='20' ry='50'/>",
         {{{20, 0}, {40, 10}, {20, 20}, {0, 10}, {20, 0}}},
         1,
         {0, 0, 40, 20}},
        {"<circle cx='50' cy='40' r='10'/>",
         {{{60, 40}, {50, 50}, {40, 40}, {50, 30}, {60, 40}}},
         1,
         {40, 30, 60, 50}},
        {"<ellipse cx='50' cy='40' rx='20' ry='10'/>",
         {{{70, 40}, {50, 50}, {30, 40}, {50, 30}, {70, 40}}},
         1,
         {30, 30, 70, 50}},
        {"<line x1='1' y1='2' x2='3' y2='4'/>", {{{1, 2}, {3, 4}}}, 0, {1, 2, 3, 4}},
        {"<polyline points='0,0 10,0 10,10 5'/>", {{{0, 0}, {10, 0}, {10, 10}}}, 0, {0, 0, 10, 10}},
        {"<polygon points='0 0,10 0,10 10'/>",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
         1,
         {0, 0, 10, 10}},
        {"<rect width='0' height='10'/>", {}, 0, {}},
        {"<rect width='10'/>", {}, 0, {}},
        {"<circle r='-1'/>", {}, 0, {}},
        {"<ellipse rx='5'/>", {}, 0, {}},
        {"<polygon points='5 5'/>", {}, 0, {}},
    };
    // Elements with no area or no radius, and a polygon with one point, parse but contribute no
    // shape. This covers zero width, a missing height, a negative radius and a missing ry.
    for (const auto& c : cases) {
        Image image = parse(doc(c.element));
        ASSERT_TRUE(image);
        // The ry='50' rect case traced: rx takes 50 and both radii are cut to 20 and 10, half of
        // 40 by 20. The corners meet, so the ends become the side midpoints (20, 0), (40, 10) and
        // so on.
        if (c.ends.empty()) {
            EXPECT_EQ(0, countShapes(image.get())) << c.element;
            continue;
        }
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.element;
        ASSERT_EQ(1, countPaths(s));
        EXPECT_TRUE(near(c.ends[0], segmentEnds(s->paths))) << c.element;
        EXPECT_EQ(c.closed, s->paths->closed) << c.element;
        // With a single path, the shape bounds must equal the path bounds. In the length test, the
        // bounds ignore the stroke width.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(c.bounds[i], s->paths->bounds[i], kTol) << c.element;
            EXPECT_NEAR(c.bounds[i], s->bounds[i], kTol) << c.element;
        }
    }
    // The circle's first quarter is the classic cubic.
    Image image = parse(doc("<circle cx='0' cy='0' r='10'/>"));
    // The circle starts at (r, 0) and runs towards +y, as the circle case above shows. Keeping
    // four points keeps the start point and the first cubic only.
    Points circle = allPoints(image->shapes->paths);
    circle.resize(4);
    EXPECT_TRUE(near({{10, 0}, {10, 10 * k}, {10 * k, 10}, {0, 10}}, circle));
}

// --- Transforms --------------------------------------------------------------------------------

TEST(SvgTransform, EveryKindMapsPoints) {
    // The path's segment ends are (0, 0), (1, 0) and (0, 1).
    const struct {
        const char* transform;
        // The transform text is pasted into the attribute as is. Malformed or unknown transforms
        // leave the points untouched.
        Points expected;
    } cases[] = {
        {"translate(10,20)", {{10, 20}, {11, 20}, {10, 21}}},
        {"translate(5)", {{5, 0}, {6, 0}, {5, 1}}},
        {"scale(2,3)", {{0, 0}, {2, 0}, {0, 3}}},
        {"scale(2)", {{0, 0}, {2, 0}, {0, 2}}},
        {"rotate(90)", {{0, 0}, {0, 1}, {-1, 0}}},
        {"rotate(90 10 10)", {{20, 0}, {20, 1}, {19, 0}}},
        {"rotate(90,10,10)", {{20, 0}, {20, 1}, {19, 0}}},
        {"skewX(45)", {{0, 0}, {1, 0}, {1, 1}}},
        {"skewY(45)", {{0, 0}, {1, 1}, {0, 1}}},
        {"matrix(1 2 3 4 5 6)", {{5, 6}, {6, 8}, {8, 10}}},
        {"matrix(1,2,3,4,5,6)", {{5, 6}, {6, 8}, {8, 10}}},
        {"translate(10) scale(2)", {{10, 0}, {12, 0}, {10, 2}}},
        {"scale(2),translate(10)", {{20, 0}, {22, 0}, {20, 2}}},
        {"translate(10,20", {{0, 0}, {1, 0}, {0, 1}}}, // malformed: ignored
        {"bogus(1)", {{0, 0}, {1, 0}, {0, 1}}},
    };
    // The list order matters because the rightmost transform acts on points first. With
    // translate(10) scale(2), (1, 0) becomes (2, 0) then (12, 0). With scale(2),translate(10), it
    // becomes (11, 0) then (22, 0).
    for (const auto& c : cases) {
        Image image =
            parse(doc(std::string("<path transform='") + c.transform + "' d='M0 0 L1 0 L0 1'/>"));
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.transform;
        EXPECT_TRUE(near(c.expected, segmentEnds(s->paths))) << c.transform;
    }
}

// The transforms compose from the inside out. (1, 0) rotated 90 degrees is (0, 1), scaled by 2 is
// (0, 2), and translated is (10, 2). The stroke width 3 is scaled to 6.
TEST(SvgTransform, NestsThroughGroupsAndScalesStrokes) {
    Image image = parse(doc("<g transform='translate(10,0)'><g transform='scale(2)'>"
                            "<path transform='rotate(90)' stroke='red' stroke-width='3'"
                            " d='M0 0 L1 0'/></g></g>"));
    const NSVGshape* s = only(image);
    ASSERT_NE(nullptr, s);
    EXPECT_TRUE(near({{10, 0}, {10, 2}}, segmentEnds(s->paths)));
    EXPECT_NEAR(6.0f, s->strokeWidth, kTol);
    // The stored matrix follows the matrix(a b c d e f) layout tested above. Index 0 and 1 hold
    // the rotated and scaled x axis (0, 2), and index 4 holds the x translation 10.
    EXPECT_NEAR(0.0f, s->xform[0], kTol);
    EXPECT_NEAR(2.0f, s->xform[1], kTol);
    EXPECT_NEAR(10.0f, s->xform[4], kTol);
}

// --- Units and the viewBox ---------------------------------------------------------------------

TEST(SvgUnits, RootSizeInPixels) {
    // Root attributes with the dpi for the parse and the expected document size in pixels.
    const struct {
        const char* attributes;
        float dpi;
        float width, height;
    } cases[] = {
        {"width='43.381mm' height='10mm'", 96, 163.9597f, 37.7953f},
        {"width='1in' height='72pt'", 96, 96, 96},
        {"width='6pc' height='2.54cm'", 96, 96, 96},
        {"width='1in' height='1in'", 72, 72, 72},
        {"width='100px' height='50'", 96, 100, 50},
        {"width='2em' height='2ex'", 96, 32, 16},
        {"width='50%' height='100%' viewBox='0 0 300 200'", 96, 150, 200},
        {"viewBox='0 0 300 200'", 96, 300, 200},
        {"width='120' viewBox='0,0,300,200'", 96, 120, 200},
        {"width='-5' height='0' viewBox='0 0 30 20'", 96, 30, 20},
    };
    // An empty body isolates the root sizing. Traced: 43.381mm at 96 dpi is 43.381 / 25.4 × 96 =
    // 163.9597, and 1in at 72 dpi is 72.
    for (const auto& c : cases) {
        // The em and ex cases expect 16 and 8 pixels per unit. Percentages take the viewBox size:
        // 50% of 300 is 150. A missing, zero or negative size falls back to the viewBox.
        Image image = parse(doc("", c.attributes), "px", c.dpi);
        ASSERT_TRUE(image) << c.attributes;
        EXPECT_NEAR(c.width, image->width, 1e-3f) << c.attributes;
        EXPECT_NEAR(c.height, image->height, 1e-3f) << c.attributes;
    }
}

TEST(SvgUnits, ViewBoxMapsGeometry) {
    // The path's segment ends are (0, 0) and (10, 10).
    const struct {
        // Root attributes under test; the body is always the same stroked path.
        const char* attributes;
        Points expected;
        // Expected width after the viewBox scale. For non-uniform scaling it is the mean of the
        // two axis scales times 2, for example (2 + 4) / 2 × 2 = 6 for preserveAspectRatio 'none'.
        float strokeWidth; // for stroke-width 2
    } cases[] = {
        {"width='200' height='100' viewBox='0 0 100 50'", {{0, 0}, {20, 20}}, 4},
        {"width='100' height='50' viewBox='10 10 100 50'", {{-10, -10}, {0, 0}}, 2},
        {"width='200' height='200' viewBox='0 0 100 50'", {{0, 50}, {20, 70}}, 4},
        {"width='200' height='200' viewBox='0 0 100 50' preserveAspectRatio='xMinYMin'",
         {{0, 0}, {20, 20}},
         4},
        {"width='200' height='200' viewBox='0 0 100 50' preserveAspectRatio='xMaxYMax meet'",
         {{0, 100}, {20, 120}},
         4},
        {"width='200' height='200' viewBox='0 0 100 50' preserveAspectRatio='xMidYMid slice'",
         {{-100, 0}, {-60, 40}},
         8},
        {"width='200' height='200' viewBox='0 0 100 50' preserveAspectRatio='none'",
         {{0, 0}, {20, 40}},
         6},
        {"width='10mm' height='10mm' viewBox='0 0 10 10'",
         {{0, 0}, {37.795277f, 37.795277f}},
         7.5590553f},
        // Neither size nor viewBox: the picture's bounds make the document.
        {"", {{0, 0}, {10, 10}}, 2},
    };
    // The 200 by 200 meet case traced: the scale is min(2, 4) = 2 and the content is 100 high.
    // Centring gives (200 − 100) / 2 = 50, so (10, 10) maps to (20, 70). With slice, the scale is
    // 4 and the x offset is (200 − 400) / 2 = −100, giving (−60, 40) and stroke 8.
    for (const auto& c : cases) {
        Image image =
            parse(doc("<path stroke='red' stroke-width='2' d='M0 0 L10 10'/>", c.attributes));
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.attributes;
        EXPECT_TRUE(near(c.expected, segmentEnds(s->paths))) << c.attributes;
        EXPECT_NEAR(c.strokeWidth, s->strokeWidth, 1e-3f) << c.attributes;
    }
}

// Percentages resolve against the root size: x 10% of 200 is 20 and width 50% is 100, so max x is
// 120. y is 1in, or 96, and height 1cm is 96 / 2.54.
TEST(SvgUnits, LengthsInsideTheDocument) {
    Image image = parse(doc("<rect x='10%' y='1in' width='50%' height='1cm' stroke='red'"
                            " stroke-width='1mm'/>",
                            "width='200' height='400'"));
    const NSVGshape* s = only(image);
    ASSERT_NE(nullptr, s);
    // The bounds are exactly the rect edges, so the 1mm stroke does not widen them.
    EXPECT_NEAR(20, s->bounds[0], kTol);
    EXPECT_NEAR(96, s->bounds[1], kTol);
    EXPECT_NEAR(120, s->bounds[2], kTol);
    EXPECT_NEAR(96 + 96 / 2.54f, s->bounds[3], kTol);
    // 1mm at the default 96 dpi is 96 / 25.4, about 3.78 pixels.
    EXPECT_NEAR(96 / 25.4f, s->strokeWidth, kTol);
}

TEST(SvgUnits, OutputUnits) {
    // With output units 'mm', both the document size and the geometry are converted. A 1in
    // document is 25.4 wide, and the point (96, 96) in pixels becomes (25.4, 25.4).
    Image image = parse(doc("<path d='M0 0 L96 96'/>", "width='1in' height='1in'"), "mm", 96);
    ASSERT_TRUE(image);
    EXPECT_NEAR(25.4f, image->width, 1e-3f);
    EXPECT_TRUE(near({{0, 0}, {25.4f, 25.4f}}, segmentEnds(image->shapes->paths)));
}

// --- Colours, opacities and stroke style -------------------------------------------------------

TEST(SvgStyle, FillColours) {
    // The attribute text on a 10 by 10 rect, with the expected paint type and, for colour paints,
    // the packed colour.
    const struct {
        const char* attributes;
        int type;
        // Alpha sits in the top byte and red in the lowest byte. '#f00' gives 0xFF0000FF and
        // '#ABCDEF' gives 0xFFEFCDAB.
        unsigned color;
    } cases[] = {
        {"", NSVG_PAINT_COLOR, 0xFF000000},
        {"fill='#f00'", NSVG_PAINT_COLOR, 0xFF0000FF},
        {"fill='#00ff00'", NSVG_PAINT_COLOR, 0xFF00FF00},
        {"fill='#ABCDEF'", NSVG_PAINT_COLOR, 0xFFEFCDAB},
        {"fill='rgb(0, 0, 255)'", NSVG_PAINT_COLOR, 0xFFFF0000},
        {"fill='rgb(100%,50%,0%)'", NSVG_PAINT_COLOR, 0xFF0080FF},
        {"fill='rgb(300,-5,7)'", NSVG_PAINT_COLOR, 0xFF0700FF},
        {"fill='cornflowerblue'", NSVG_PAINT_COLOR, 0xFFED9564},
        {"fill='LightGoldenRodYellow'", NSVG_PAINT_COLOR, 0xFFD2FAFA},
        {"fill='yellowgreen'", NSVG_PAINT_COLOR, 0xFF32CD9A},
        {"fill='aliceblue'", NSVG_PAINT_COLOR, 0xFFFFF8F0},
        {"fill='none'", NSVG_PAINT_NONE, 0},
        {"fill='bogus'", NSVG_PAINT_COLOR, 0xFF000000}, // invalid: as if not given
        {"fill='#12'", NSVG_PAINT_COLOR, 0xFF000000},
        {"fill='red' style='fill:blue'", NSVG_PAINT_COLOR, 0xFFFF0000},
        {"style='fill : blue ; fill-opacity:0.5'", NSVG_PAINT_COLOR, 0x80FF0000},
        {"style='fill:blue !important'", NSVG_PAINT_COLOR, 0xFFFF0000},
        {"fill='red' fill-opacity='0.25'", NSVG_PAINT_COLOR, 0x400000FF},
        {"fill='red' fill-opacity='50%'", NSVG_PAINT_COLOR, 0x800000FF},
        {"fill='red' fill-opacity='7'", NSVG_PAINT_COLOR, 0xFF0000FF},
        {"color='lime' fill='currentColor'", NSVG_PAINT_COLOR, 0xFF00FF00},
        {"fill='url(#missing)'", NSVG_PAINT_NONE, 0},
        {"fill='url(#missing) red'", NSVG_PAINT_COLOR, 0xFF0000FF},
        {"fill='red' opacity='0.5'", NSVG_PAINT_COLOR, 0xFF0000FF}, // opacity is kept apart
    };
    // Traced cases: rgb(100%,50%,0%) gives green 0x80 from 50% of 255. rgb(300,-5,7) clamps to
    // 255, 0, 7. fill-opacity 0.25 becomes alpha 0x40, while 7 clamps to 0xFF. A missing url falls
    // back to the colour after it, or to none without one.
    for (const auto& c : cases) {
        Image image =
            parse(doc(std::string("<rect width='10' height='10' ") + c.attributes + "/>"));
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.attributes;
        EXPECT_EQ(c.type, s->fill.type) << c.attributes;
        // Non-colour paints have no colour to compare. The type check above is the whole test for
        // them.
        if (c.type == NSVG_PAINT_COLOR) {
            EXPECT_EQ(c.color, s->fill.color) << c.attributes;
        }
    }
}

TEST(SvgStyle, InheritanceThroughGroups) {
    // One group sets every inherited property. Its children test plain inheritance, an own fill
    // with multiplied opacity, and currentColor taken from the group's colour.
    Image image =
        parse(doc("<g fill='red' stroke='blue' stroke-width='3' fill-opacity='0.5' opacity='0.5' "
                  "color='lime'>"
                  "  <rect width='1' height='1'/>"
                  "  <rect width='1' height='1' fill='green' opacity='0.5'/>"
                  "  <g style='stroke:none'><rect width='1' height='1' fill='currentColor'/></g>"
                  "</g>"));
    // Asserted before following `next` twice, so that all three shape pointers below are valid.
    ASSERT_EQ(3, countShapes(image.get()));
    const NSVGshape* a = image->shapes;
    const NSVGshape* b = a->next;
    const NSVGshape* c = b->next;
    // Red from the group with the group's fill-opacity 0.5 gives alpha 0x80. The group's opacity
    // of 0.5 stays in the shape's `opacity` field instead.
    EXPECT_EQ(0x800000FFu, a->fill.color);
    EXPECT_EQ(NSVG_PAINT_COLOR, a->stroke.type);
    EXPECT_EQ(0xFFFF0000u, a->stroke.color);
    EXPECT_NEAR(3.0f, a->strokeWidth, kTol);
    EXPECT_NEAR(0.5f, a->opacity, kTol);
    EXPECT_EQ(0x80008000u, b->fill.color);
    EXPECT_NEAR(0.25f, b->opacity, kTol); // group opacity times its own
    EXPECT_EQ(NSVG_PAINT_NONE, c->stroke.type);
    // currentColor resolves to the inherited lime, 0x00FF00 in this layout, and still carries
    // fill-opacity 0.5.
    EXPECT_EQ(0x8000FF00u, c->fill.color);
}

TEST(SvgStyle, StrokeProperties) {
    // Four paths: every stroke property set explicitly, then defaults after a style string, then a
    // zero width, then degenerate dash and miter values.
    Image image = parse(doc(
        "<path stroke='red' stroke-opacity='0.5' stroke-width='4' stroke-linejoin='round'"
        " stroke-linecap='square' stroke-miterlimit='10' stroke-dasharray='5,3 2'"
        " stroke-dashoffset='1' fill-rule='evenodd' d='M0 0 L10 0'/>"
        "<path style='stroke:red;stroke-linejoin:bevel;stroke-linecap:round;stroke-dasharray:none'"
        " d='M0 0 L10 0'/>"
        "<path stroke='red' stroke-width='0' d='M0 0 L10 0'/>"
        "<path stroke='red' stroke-dasharray='0 0' stroke-miterlimit='0.5' d='M0 0 L10 0'/>"));
    // Asserted so that the chains of `next` pointers below reach four real shapes.
    ASSERT_EQ(4, countShapes(image.get()));
    const NSVGshape* a = image->shapes;
    EXPECT_EQ(0x800000FFu, a->stroke.color);
    EXPECT_NEAR(4.0f, a->strokeWidth, kTol);
    EXPECT_EQ(NSVG_JOIN_ROUND, a->strokeLineJoin);
    EXPECT_EQ(NSVG_CAP_SQUARE, a->strokeLineCap);
    EXPECT_NEAR(10.0f, a->miterLimit, kTol);
    // '5,3 2' has three entries. Repeating it makes six, the same pattern as 5 3 2 5 3 2.
    ASSERT_EQ(6, a->strokeDashCount); // an odd list is repeated
    const float dashes[] = {5, 3, 2, 5, 3, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(dashes[i], a->strokeDashArray[i], kTol);
    EXPECT_NEAR(1.0f, a->strokeDashOffset, kTol);
    EXPECT_EQ(NSVG_FILLRULE_EVENODD, a->fillRule);
    const NSVGshape* b = a->next;
    EXPECT_EQ(NSVG_JOIN_BEVEL, b->strokeLineJoin);
    EXPECT_EQ(NSVG_CAP_ROUND, b->strokeLineCap);
    EXPECT_EQ(0, b->strokeDashCount);
    // The second path sets no width, miter limit or fill rule, so these show the defaults: 1, 4
    // and nonzero.
    EXPECT_NEAR(1.0f, b->strokeWidth, kTol);
    EXPECT_NEAR(4.0f, b->miterLimit, kTol);
    EXPECT_EQ(NSVG_FILLRULE_NONZERO, b->fillRule);
    EXPECT_EQ(NSVG_PAINT_NONE, b->next->stroke.type); // zero width: no stroke
    EXPECT_EQ(0, b->next->next->strokeDashCount);     // all-zero dashes: a solid line
    // A miter limit below 1, here 0.5, is not kept, and the shape gets 4 like the default.
    EXPECT_NEAR(4.0f, b->next->next->miterLimit, kTol);
}

TEST(SvgStyle, HiddenAndSkippedElementsAreLeftOut) {
    // Exactly three rects may survive. One is shown at top level, one has visibility='visible'
    // under a hidden group, and one sits in a link with the svg: prefix. Display none on a group
    // hides its children even when a child says inline.
    Image image = parse(doc(
        "<rect id='shown' width='1' height='1'/>"
        "<rect width='1' height='1' display='none'/>"
        "<g style='display:none'><rect width='1' height='1' display='inline'/></g>"
        "<g visibility='hidden'><rect width='1' height='1'/>"
        "  <rect id='visible-again' width='1' height='1' visibility='visible'/></g>"
        "<defs><rect width='1' height='1'/></defs>"
        "<text x='1' y='1'>Hi<tspan>there</tspan></text>"
        "<clipPath><rect width='1' height='1'/></clipPath><mask><rect width='1' height='1'/></mask>"
        "<symbol><rect width='1' height='1'/></symbol><use href='#shown'/>"
        "<image width='1' height='1'/><filter><feGaussianBlur/></filter>"
        "<foo:bar><rect width='1' height='1'/></foo:bar>"
        "<a><svg:rect id='in-link' width='1' height='1'/></a>"));
    // Asserted before the chained `next` reads below, which need three shapes.
    ASSERT_EQ(3, countShapes(image.get()));
    EXPECT_STREQ("shown", image->shapes->id);
    EXPECT_STREQ("visible-again", image->shapes->next->id);
    EXPECT_STREQ("in-link", image->shapes->next->next->id);
    // Each kept shape has exactly the visible flag and no other flag bits.
    for (const NSVGshape* s = image->shapes; s; s = s->next)
        EXPECT_EQ(NSVG_FLAGS_VISIBLE, s->flags);
}

TEST(SvgStyle, LongIdsAreCut) {
    // A 100-character id is expected back as its first 63 characters.
    Image image = parse(doc("<rect id='" + std::string(100, 'x') + "' width='1' height='1'/>"));
    ASSERT_EQ(1, countShapes(image.get()));
    EXPECT_EQ(std::string(63, 'x'), image->shapes->id);
}

// --- Gradients ---------------------------------------------------------------------------------

// The normalised coordinate a gradient gives to a document point: y for linear gradients (the
// gradient runs along y there), the distance from the centre for radial ones.
float gradientValue(const NSVGpaint& paint, float x, float y) {
    // For radial gradients the distance from the origin of the mapped point is returned, so every
    // point on the gradient's circle or ellipse gives 1. For linear ones the mapped x is dropped.
    auto p = gradientPoint(paint.gradient, x, y);
    if (paint.type == NSVG_PAINT_LINEAR_GRADIENT)
        return p.second;
    return std::sqrt(p.first * p.first + p.second * p.second);
}

TEST(SvgGradient, MatrixMapsKnownPointsToZeroAndOne) {
    // Each case has a label, a body, root attributes, the paint type, and groups of document
    // points that must all map to one value.
    const struct {
        const char* name;
        std::string body;
        std::string root;
        int type;
        // Each pair holds several points and the single gradient value all of them must give.
        std::vector<std::pair<Points, float>> probes; // points and their expected value
    } cases[] = {
        {"linear, bounding box",
         "<linearGradient id='g'><stop offset='0'/><stop offset='1'/></linearGradient>"
         "<rect x='10' y='20' width='100' height='50' fill='url(#g)'/>",
         "width='200' height='200'",
         NSVG_PAINT_LINEAR_GRADIENT,
         {{{{10, 20}, {10, 70}}, 0}, {{{110, 20}, {110, 45}}, 1}, {{{60, 30}}, 0.5f}}},
        {"linear, bounding box, diagonal, percentages",
         "<linearGradient id='g' x1='0%' y1='0%' x2='100%' y2='100%'><stop offset='0'/>"
         "<stop offset='1'/></linearGradient>"
         "<rect x='0' y='0' width='100' height='100' fill='url(#g)'/>",
         "width='200' height='200'",
         NSVG_PAINT_LINEAR_GRADIENT,
         {{{{0, 0}, {100, -100}}, 0}, {{{100, 100}}, 1}}},
        {"linear, user space",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='10' y1='0' x2='10' y2='100'>"
         "<stop offset='0'/><stop offset='1'/></linearGradient>"
         "<rect x='0' y='0' width='50' height='50' fill='url(#g)'/>",
         "width='200' height='200'",
         NSVG_PAINT_LINEAR_GRADIENT,
         {{{{0, 0}, {77, 0}}, 0}, {{{5, 100}}, 1}, {{{5, 25}}, 0.25f}}},
        {"linear, gradientTransform",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0' y1='0' x2='100' y2='0'"
         " gradientTransform='rotate(90)'><stop offset='0'/><stop offset='1'/></linearGradient>"
         "<rect width='50' height='50' fill='url(#g)'/>",
         "width='200' height='200'",
         NSVG_PAINT_LINEAR_GRADIENT,
         {{{{0, 0}, {100, 0}}, 0}, {{{0, 100}}, 1}}},
        {"linear, shape transform and viewBox",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='100'>"
         "<stop offset='0'/><stop offset='1'/></linearGradient>"
         "<rect transform='translate(50,0)' width='50' height='50' fill='url(#g)'/>",
         "width='400' height='400' viewBox='0 0 200 200'",
         NSVG_PAINT_LINEAR_GRADIENT,
         {{{{100, 0}, {100, 80}}, 0}, {{{300, 0}}, 1}}},
        {"linear, user-space percentages",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='25%' x2='75%'>"
         "<stop offset='0'/><stop offset='1'/></linearGradient>"
         "<rect width='50' height='50' fill='url(#g)'/>",
         "width='200' height='100'",
         NSVG_PAINT_LINEAR_GRADIENT,
         {{{{50, 0}}, 0}, {{{150, 0}}, 1}}},
        {"radial, user space",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='20'>"
         "<stop offset='0'/><stop offset='1'/></radialGradient>"
         "<rect width='100' height='100' fill='url(#g)'/>",
         "width='200' height='200'",
         NSVG_PAINT_RADIAL_GRADIENT,
         {{{{50, 50}}, 0}, {{{70, 50}, {50, 30}, {50 + 14.142136f, 50 + 14.142136f}}, 1}}},
        {"radial, bounding box of a wide shape: an ellipse",
         "<radialGradient id='g'><stop offset='0'/><stop offset='1'/></radialGradient>"
         "<rect width='200' height='100' fill='url(#g)'/>",
         "width='200' height='200'",
         NSVG_PAINT_RADIAL_GRADIENT,
         {{{{100, 50}}, 0}, {{{200, 50}, {0, 50}, {100, 100}, {100, 0}}, 1}}},
        {"radial, skewed by gradientTransform",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='0' cy='0' r='10'"
         " gradientTransform='translate(50 50) skewX(45)'>"
         "<stop offset='0'/><stop offset='1'/></radialGradient>"
         "<rect width='100' height='100' fill='url(#g)'/>",
         "width='200' height='200'",
         NSVG_PAINT_RADIAL_GRADIENT,
         {{{{50, 50}}, 0}, {{{60, 50}, {60, 60}, {40, 40}}, 1}}},
    };
    // First case traced: the default linear gradient spans the rect's x range from 10 to 110, so x
    // = 60 gives 0.5 at any y. In the viewBox case, the user-space run from 0 to 100 is shifted by
    // the shape's translate to 50..150 and scaled by 2 to 100..300.
    for (const auto& c : cases) {
        Image image = parse(doc(c.body, c.root));
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.name;
        ASSERT_EQ(c.type, s->fill.type) << c.name;
        // The 1e-4 tolerance is tighter than `kTol` so that small errors in the gradient matrix
        // still show.
        for (const auto& probe : c.probes)
            for (const auto& pt : probe.first)
                EXPECT_NEAR(probe.second, gradientValue(s->fill, pt.first, pt.second), 1e-4f)
                    << c.name << " at (" << pt.first << ", " << pt.second << ")";
    }
}

TEST(SvgGradient, StopsSpreadFocusAndOpacity) {
    // A radial gradient with a focus, out-of-order and out-of-range stops, and reflect spread,
    // plus a repeating linear gradient. The radial one is used by two shapes under different
    // opacities.
    Image image = parse(doc(
        "<defs><radialGradient id='g' fx='0.25' fy='0.5' spreadMethod='reflect'>"
        "  <stop offset='0.2' stop-color='red' stop-opacity='0.5'/>"
        "  <stop offset='10%' style='stop-color:#00f'/>"
        "  <stop offset='150%' stop-color='lime'/>"
        "</radialGradient>"
        "<linearGradient id='r' spreadMethod='repeat'><stop/><stop offset='1'/></linearGradient>"
        "</defs>"
        "<rect width='10' height='10' fill='url(#g)' fill-opacity='0.5'/>"
        "<rect width='10' height='10' fill='url(#r)' stroke='url(#g)'/>"));
    ASSERT_EQ(2, countShapes(image.get()));
    const NSVGshape* a = image->shapes;
    ASSERT_EQ(NSVG_PAINT_RADIAL_GRADIENT, a->fill.type);
    const NSVGgradient* g = a->fill.gradient;
    EXPECT_EQ(NSVG_SPREAD_REFLECT, g->spread);
    // fx 0.25 in bounding-box units gives −0.5. This matches (fx − cx) / r with the default cx of
    // 0.5 and r of 0.5. fy 0.5 equals cy, so it gives 0.
    EXPECT_NEAR(-0.5f, g->fx, kTol);
    EXPECT_NEAR(0.0f, g->fy, kTol);
    ASSERT_EQ(3, g->nstops);
    EXPECT_NEAR(0.2f, g->stops[0].offset, kTol);
    // The second offset is 10%, below the 0.2 before it, so it is raised to 0.2. 150% is clamped
    // to 1.
    EXPECT_NEAR(0.2f, g->stops[1].offset, kTol); // offsets never go back
    EXPECT_NEAR(1.0f, g->stops[2].offset, kTol);
    // Red with stop-opacity 0.5 under fill-opacity 0.5 gives alpha 0.25, or 0x40.
    EXPECT_EQ(0x400000FFu, g->stops[0].color); // stop-opacity times fill-opacity
    EXPECT_EQ(0x80FF0000u, g->stops[1].color);
    EXPECT_EQ(0x8000FF00u, g->stops[2].color);
    EXPECT_STREQ("g", a->fillGradient);
    const NSVGshape* b = a->next;
    ASSERT_EQ(NSVG_PAINT_LINEAR_GRADIENT, b->fill.type);
    EXPECT_EQ(NSVG_SPREAD_REPEAT, b->fill.gradient->spread);
    // A stop with no attributes is expected at offset 0 with opaque black.
    EXPECT_EQ(0xFF000000u, b->fill.gradient->stops[0].color);
    ASSERT_EQ(NSVG_PAINT_RADIAL_GRADIENT, b->stroke.type);
    // The same gradient used as a stroke, with no stroke-opacity, keeps only its stop-opacity of
    // 0.5.
    EXPECT_EQ(0x800000FFu, b->stroke.gradient->stops[0].color);
    // Distinct pointers show that the two uses of 'g' hold separate gradient objects.
    EXPECT_NE(a->fill.gradient, b->stroke.gradient); // every shape owns its gradients
}

TEST(SvgGradient, ReferencesInheritStopsAndAttributes) {
    // Gradient 'c' reaches 'a' through 'b'. The rect refers to 'c' before any gradient is defined,
    // so references must resolve after the whole document is read.
    Image image = parse(doc(
        // Used before it is defined; its stops and attributes come through two references.
        "<rect width='100' height='100' fill='url(#c)'/>"
        "<linearGradient id='a' gradientUnits='userSpaceOnUse' x1='0' y1='0' x2='0' y2='50'"
        " spreadMethod='reflect'><stop offset='0' stop-color='red'/>"
        "<stop offset='1' stop-color='blue'/></linearGradient>"
        "<linearGradient id='b' xlink:href='#a' y2='200'/>"
        "<linearGradient id='c' href='#b'/>"
        // A radial gradient takes the stops and units of a linear one, not its geometry.
        "<radialGradient id='d' href='#a' cx='50' cy='50' r='10'/>"
        "<rect width='100' height='100' fill='url(#d)'/>"
        "<linearGradient id='e' href='#a'><stop offset='0' stop-color='lime'/>"
        "<stop offset='1' stop-color='lime'/></linearGradient>"
        "<rect width='100' height='100' fill='url(#e)'/>",
        "width='200' height='200'"));
    ASSERT_EQ(3, countShapes(image.get()));
    const NSVGshape* a = image->shapes;
    ASSERT_EQ(NSVG_PAINT_LINEAR_GRADIENT, a->fill.type);
    EXPECT_EQ(2, a->fill.gradient->nstops);
    EXPECT_EQ(0xFF0000FFu, a->fill.gradient->stops[0].color);
    EXPECT_EQ(NSVG_SPREAD_REFLECT, a->fill.gradient->spread);
    EXPECT_NEAR(0.0f, gradientValue(a->fill, 70, 0), 1e-4f);
    // y2 200 from 'b' replaces the 50 of 'a', and the user-space units come from 'a'. So y = 200
    // maps to 1 at any x.
    EXPECT_NEAR(1.0f, gradientValue(a->fill, 70, 200), 1e-4f); // y2 from b, units from a
    const NSVGshape* d = a->next;
    ASSERT_EQ(NSVG_PAINT_RADIAL_GRADIENT, d->fill.type);
    // With cx 50 and r 10 in the user space inherited from 'a', the point (60, 50) lies on the
    // circle.
    EXPECT_NEAR(1.0f, gradientValue(d->fill, 60, 50), 1e-4f);
    EXPECT_EQ(0xFFFF0000u, d->fill.gradient->stops[1].color);
    const NSVGshape* e = d->next;
    ASSERT_EQ(NSVG_PAINT_LINEAR_GRADIENT, e->fill.type);
    EXPECT_EQ(0xFF00FF00u, e->fill.gradient->stops[0].color); // own stops win
}

TEST(SvgGradient, DegenerateGradients) {
    const struct {
        // Gradient markup followed by the shape that uses it, with the expected fill type and
        // colour.
        const char* gradient;
        const char* shape;
        int type;
        unsigned color;
    } cases[] = {
        {"<linearGradient id='g'/>", "<rect width='10' height='10' fill='url(#g)'/>",
         NSVG_PAINT_NONE, 0},
        {"<linearGradient id='g'><stop stop-color='red'/></linearGradient>",
         "<rect width='10' height='10' fill='url(#g)'/>", NSVG_PAINT_COLOR, 0xFF0000FF},
        {"<linearGradient id='g' x2='0'><stop/><stop offset='1' "
         "stop-color='blue'/></linearGradient>",
         "<rect width='10' height='10' fill='url(#g)'/>", NSVG_PAINT_COLOR, 0xFFFF0000},
        {"<radialGradient id='g' r='0'><stop/><stop offset='1' "
         "stop-color='blue'/></radialGradient>",
         "<rect width='10' height='10' fill='url(#g)'/>", NSVG_PAINT_COLOR, 0xFFFF0000},
        // A bounding box without area has nothing to span.
        {"<linearGradient id='g'><stop/><stop offset='1'/></linearGradient>",
         "<path stroke='url(#g)' fill='url(#g)' d='M0 0 L10 0'/>", NSVG_PAINT_NONE, 0},
        {"<linearGradient id='g' gradientTransform='scale(0)'><stop/><stop offset='1'/>"
         "</linearGradient>",
         "<rect width='10' height='10' fill='url(#g)'/>", NSVG_PAINT_NONE, 0},
        {"<linearGradient id='g' href='#g'/>", "<rect width='10' height='10' fill='url(#g)'/>",
         NSVG_PAINT_NONE, 0},
        {"<linearGradient id='g' href='#h'/><linearGradient id='h' href='#g'/>",
         "<rect width='10' height='10' fill='url(#g)'/>", NSVG_PAINT_NONE, 0},
    };
    // The expected outcomes: no stops give no fill, and one stop gives its plain colour. A
    // zero-length line or zero radius gives the last stop's colour, blue here. A flat bounding
    // box, a zero-scale gradientTransform, or a reference cycle gives no fill.
    for (const auto& c : cases) {
        Image image = parse(doc(std::string(c.gradient) + c.shape));
        const NSVGshape* s = only(image);
        ASSERT_NE(nullptr, s) << c.gradient;
        EXPECT_EQ(c.type, s->fill.type) << c.gradient;
        if (c.type == NSVG_PAINT_COLOR) {
            EXPECT_EQ(c.color, s->fill.color) << c.gradient;
        }
        // `checkInvariants` is expected to return an empty string for every case, including the
        // cyclic references.
        EXPECT_EQ("", checkInvariants(image.get()));
    }
}

// --- The input text and bad input --------------------------------------------------------------

TEST(SvgInput, TheInputIsNeverWritten) {
    // A string literal lives in read-only memory: a write would fault.
    static const char* const text =
        "<svg width='10' height='10'><path d='M0 0 L10 10 Z' fill='#abc'/></svg>";
    // The literal is passed straight to `nsvgParse`, and the result is wrapped in `Image` like the
    // helper's results.
    Image image(nsvgParse(text, "px", 96));
    ASSERT_TRUE(image);
    EXPECT_EQ(1, countShapes(image.get()));
    // A comment and a style attribute are added so the parser meets more kinds of text in the
    // buffer.
    std::string copy = doc("<rect style='fill:red' width='5' height='5'/><!-- x -->");
    std::string before = copy;
    Image again = parse(copy);
    // Comparing with the copy taken before parsing shows that every byte of the string is
    // unchanged.
    EXPECT_EQ(before, copy);
}

TEST(SvgInput, NumbersIgnoreTheLocale) {
    // A null name only queries the current locale. The result is copied at once because a later
    // `setlocale` call may overwrite the returned string.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // In this locale the decimal separator is a comma. If the locale is missing, the test still
    // runs in the current one and logs that below.
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    Image image = parse(doc("<path d='M0.5 1.25 L2.5e1 3'/>"));
    // The locale is restored before any assertion, so a failing `ASSERT` cannot leave the process
    // in the German locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_NE(nullptr, only(image));
    EXPECT_TRUE(near({{0.5f, 1.25f}, {25, 3}}, segmentEnds(image->shapes->paths)));
    if (!switched)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 not available; checked in the C locale only";
}

// Joins n copies of s. The input tests use it for up to 100000 nested groups and 20000 arcs.
std::string repeat(const std::string& s, int n) {
    std::string out;
    // The final size is known, so reserving it avoids repeated growth for the large inputs.
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST(SvgInput, BadInputGivesNullOrPartialImages) {
    // Fifty gradients all named 'a', each referring to itself, so they mix duplicate ids with
    // self-references.
    const std::string grads =
        repeat("<linearGradient id='a' href='#a'><stop/></linearGradient>", 50);
    const struct {
        const char* name;
        std::string text;
        // For -1 the parse must return null. Otherwise the image must exist with exactly that many
        // shapes and pass the invariant check.
        int result; // -1 null, otherwise the number of shapes
    } cases[] = {
        {"empty", "", -1},
        {"not markup", "hello world", -1},
        {"no svg element", "<html><body/></html>", -1},
        {"svg only", "<svg/>", 0},
        {"unclosed root tag", "<svg width='10' height='10'", 0},
        {"unclosed elements", "<svg><g><path d='M0 0 L1 1'/><g><rect width='2' height='2'", 2},
        {"unterminated attribute", "<svg><path d='M0 0 L1 1/></svg>", 1},
        {"stray end tags", "<svg></g></path><path d='M0 0 L1 1'/></x></svg><path d='M0 0 L1 1'/>",
         1},
        {"second root ignored", "<svg/><svg><rect width='1' height='1'/></svg>", 0},
        {"unclosed comment", "<svg><rect width='1' height='1'/><!-- <rect", 1},
        {"doctype with subset",
         "<!DOCTYPE svg [<!ENTITY a '<svg>'>]><svg><rect width='1' height='1'/></svg>", 1},
        {"huge numbers", doc("<path d='M1e308 1e308 L-1e308 -1e308 L1e38 0'/>"), 0},
        {"overflowing number", doc("<path d='M1e999 0 L1 1'/>"), 0},
        {"NaN and inf words", doc("<path d='M NaN 0 L inf 1'/><rect width='NaN' height='inf'/>"),
         0},
        {"absurd transforms",
         doc("<g transform='scale(1e200)'><g transform='scale(1e200)'>"
             "<path stroke='red' d='M0 0 L1 1'/></g></g>"),
         0},
        {"zero scale", doc("<g transform='scale(0)'><rect width='10' height='10'/></g>"), 1},
        {"absurd sizes",
         "<svg width='1e308' height='-1e308' viewBox='0 0 1e-300 1e-300'>"
         "<rect width='1' height='1'/></svg>",
         0},
        {"absurd arc", doc("<path d='M0 0 A1e-300 1e300 1e300 1 1 1e-300 5'/>"), 1},
        {"many arcs", doc("<path d='M0 0" + repeat(" a5 5 0 1 1 1 0", 20000) + "'/>"), 1},
        {"long number", doc("<path d='M0 0." + std::string(100000, '0') + "1 L1 1'/>"), 1},
        {"overflowing long number", doc("<path d='M0 " + std::string(100000, '9') + " L1 1'/>"), 0},
        {"long exponent", doc("<path d='M0 1e" + std::string(1000, '9') + " L1 1'/>"), 0},
        {"deep nesting",
         "<svg>" + repeat("<g>", 100000) + "<rect width='1' height='1'/>" + repeat("</g>", 100000) +
             "<rect width='1' height='1'/></svg>",
         1},
        {"self references", doc(grads + "<rect width='1' height='1' fill='url(#a)'/>"), 1},
        {"dash list too long",
         doc("<path stroke='red' stroke-dasharray='1 2 3 4 5 6 7 8 9 10 11' d='M0 0 L9 0'/>"), 1},
        {"bad style",
         doc("<rect width='1' height='1' style=';;:;fill;:red;fill:;stroke-width:-1'/>"), 1},
        {"bad references", doc("<rect width='1' height='1' fill='url(' stroke='url(#)'/>"), 1},
        {"binary", std::string("<svg>\x01\x02\xff\xfe<\x80 \x81='\x82'/></svg>"), 0},
    };
    // Text without an svg element gives null. Damaged svg text gives a partial image: shapes
    // complete before the damage are kept, and numbers that overflow or are not finite drop their
    // element.
    for (const auto& c : cases) {
        Image image = parse(c.text);
        if (c.result < 0) {
            EXPECT_FALSE(image) << c.name;
            continue;
        }
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(c.result, countShapes(image.get())) << c.name;
        // Invariants are checked even for zero-shape results, since those came from hostile input.
        EXPECT_EQ("", checkInvariants(image.get())) << c.name;
    }
    // A null text gives a null image. The null delete call after it only has to return without
    // failing.
    EXPECT_EQ(nullptr, nsvgParse(nullptr, "px", 96));
    nsvgDelete(nullptr);
}

TEST(SvgInput, OddArgumentsFallBackToPixelsAt96Dpi) {
    // A 1-inch document, so a width of 96 proves both the pixel unit and 96 dpi.
    const std::string text = doc("", "width='1in' height='1in'");
    for (const char* units : {static_cast<const char*>(nullptr), "px", "furlong", "%"}) {
        // Every one of the 16 combinations of odd units and non-positive or non-finite dpi must
        // still give 96 pixels.
        for (float dpi : {0.0f, -1.0f, NAN, INFINITY}) {
            Image image(nsvgParse(text.c_str(), units, dpi));
            ASSERT_TRUE(image);
            EXPECT_NEAR(96.0f, image->width, kTol);
        }
    }
}

} // namespace
