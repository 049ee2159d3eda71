/*
 * Tests drawSvg and svgDrawingTransform by recording each fill, stroke or gradient call with its
 * colour, stops, path elements, line width and device transform in a RecordingContext. Documents
 * are mostly parsed from small SVG bodies. Some are NSVG structures built by hand, to reach point
 * lists or matrices the parser would not produce. The cases cover fitting and stretching, turning
 * about the rectangle's centre and shifting, paint order, alpha, gradient geometry in context
 * space, singular gradient matrices, subpath building, and input with nothing to draw.
 */
#include "views/draw_svg.h"
#include "views/svg_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "parsed_svg.h"
#include "recording_context.h"

using namespace VSTGUI;
using namespace views_test;
using tovrin::drawSvg;
using tovrin::svgDrawingTransform;
using Call = RecordingContext::Call;

namespace {

using Image = ParsedImage;

// Wraps `body` in an svg root, 100 × 100 by default, so drawing into the default 100 × 100
// rectangle of `draw` scales by 1.
Image parse(const std::string& body, const std::string& size = "width='100' height='100'") {
    return parseSvg("<svg xmlns='http://www.w3.org/2000/svg' " + size + ">" + body + "</svg>");
}

void expectPoint(const CPoint& expected, const CPoint& actual) {
    // documents hold single-precision coordinates
    EXPECT_NEAR(expected.x, actual.x, 1e-5);
    EXPECT_NEAR(expected.y, actual.y, 1e-5);
}

// Fitted and unturned: the transform is only the placement of the document in `rect`.
std::vector<Call> draw(const NSVGimage* image, const CRect& rect = CRect(0, 0, 100, 100)) {
    RecordingContext context;
    drawSvg(&context, image, rect, false, nullptr);
    return context.calls;
}

// Converts degrees to the radians tovrin::rotation takes.
CGraphicsTransform rotation(double degrees) {
    return tovrin::rotation(degrees * 0.017453292519943295);
}

} // namespace

// A 2 × 1 document in a 100 × 100 rectangle at (10, 20). Fitted, the scale is min(100 / 2, 100 /
// 1) = 50, giving a 100 × 50 picture whose top is 20 + (100 − 50) / 2 = 45. Stretched, the scales
// are 50 and 100, so the corners meet the rectangle's.
TEST(DrawSvg, FitsOrStretchesTheDocumentIntoTheRectangle) {
    Image wide = parse("<rect width='2' height='1'/>", "width='2' height='1'");
    ASSERT_TRUE(wide);
    struct Case {
        bool stretch;
        CPoint topLeft, bottomRight; // where the document's corners land
    } cases[] = {
        {false, CPoint(10, 45), CPoint(110, 95)}, // full width, half the height, centred
        {true, CPoint(10, 20), CPoint(110, 120)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stretch ? "stretched" : "fitted");
        const CGraphicsTransform t =
            svgDrawingTransform(*wide, CRect(10, 20, 110, 120), c.stretch, CGraphicsTransform());
        expectPoint(c.topLeft, t.transform(CPoint(0, 0)));
        expectPoint(c.bottomRight, t.transform(CPoint(2, 1)));

        RecordingContext context;
        drawSvg(&context, wide.get(), CRect(10, 20, 110, 120), c.stretch, nullptr);
        // One filled rect without a stroke makes exactly one call, carrying the same transform
        // svgDrawingTransform returns.
        ASSERT_EQ(1u, context.calls.size());
        EXPECT_EQ(t, context.calls[0].toDevice);
        // Antialiasing is the mode the context holds after drawSvg.
        EXPECT_EQ(CDrawMode(kAntiAliasing), context.getDrawMode());
    }
    // The scale factors are rounded to single precision.
    const CGraphicsTransform t = svgDrawingTransform(*wide, CRect(0, 0, 1, 3), true, {});
    EXPECT_EQ(static_cast<double>(static_cast<float>(1. / 2.)), t.m11);
    EXPECT_EQ(static_cast<double>(static_cast<float>(3. / 1.)), t.m22);
    const CGraphicsTransform third = svgDrawingTransform(*wide, CRect(0, 0, 2, 1. / 3.), true, {});
    EXPECT_EQ(static_cast<double>(static_cast<float>(1. / 3.)), third.m22);
}

TEST(DrawSvg, TurnsClockwiseAboutTheRectangleCentreAndShifts) {
    Image square = parse("<rect width='100' height='100'/>");
    ASSERT_TRUE(square);
    // Fitted, the scale is 2, so the document's centre (50, 50) lands on (100, 100).
    const CRect rect(0, 0, 200, 200); // fitted at twice the size, centre (100, 100)
    const CGraphicsTransform quarter = rotation(90);
    const CGraphicsTransform t = svgDrawingTransform(*square, rect, false, quarter);
    expectPoint(CPoint(100, 100), t.transform(CPoint(50, 50)));  // the centre stays
    // The y axis points down, so a positive quarter turn carries the right edge's midpoint to the
    // bottom, which on screen is clockwise.
    expectPoint(CPoint(100, 200), t.transform(CPoint(100, 50))); // right → bottom: clockwise
    expectPoint(CPoint(100, 0), t.transform(CPoint(0, 50)));

    CGraphicsTransform shifted = quarter;
    // The turn's translation is added after the turn: the centre (100, 100) moves to (107, 97).
    shifted.dx = 7;
    shifted.dy = -3;
    expectPoint(CPoint(107, 97),
                svgDrawingTransform(*square, rect, false, shifted).transform(CPoint(50, 50)));
}

TEST(DrawSvg, FillsThenStrokesEachShapeWithTheDocumentsColoursAndWidth) {
    // Three shapes and three calls. The first makes a fill and a stroke, the second only a stroke
    // at the default width of 1, and the third, with neither paint, makes none.
    Image image = parse("<rect x='10' y='10' width='50' height='50' fill='#102030' "
                        "stroke='#405060' stroke-width='4'/>"
                        "<rect width='5' height='5' fill='none' stroke='#ff0000'/>"
                        "<rect width='5' height='5' fill='none' stroke='none'/>");
    ASSERT_TRUE(image);
    // Drawn at twice the document's size: the width stays the document's, the transform scales
    // it with the path.
    const auto calls = draw(image.get(), CRect(0, 0, 200, 200));
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(Call::kFill, calls[0].kind);
    EXPECT_EQ(CColor(0x10, 0x20, 0x30, 255), calls[0].color);
    EXPECT_EQ(Call::kStroke, calls[1].kind);
    EXPECT_EQ(CColor(0x40, 0x50, 0x60, 255), calls[1].color);
    // The stroke width stays 4 in document units while the transform's m11 of 2 carries the
    // scaling.
    EXPECT_EQ(4, calls[1].lineWidth);
    EXPECT_EQ(2, calls[1].toDevice.m11);
    EXPECT_EQ(calls[0].elements.size(), calls[1].elements.size()); // the same path
    EXPECT_EQ(Call::kStroke, calls[2].kind);
    EXPECT_EQ(1, calls[2].lineWidth);
}

TEST(DrawSvg, ColoursKeepTheirAlphaAndFillsUseTheNonZeroRule) {
    // The even-odd path with a square hole still gives a single fill call. Its fill-opacity of 0.5
    // becomes an alpha of 128.
    Image image = parse("<path d='M0 0h10v10h-10z M2 2h6v6h-6z' fill='#80ff40' "
                        "fill-opacity='0.5' fill-rule='evenodd'/>"
                        "<rect width='5' height='5' fill='#000' opacity='0.5'/>");
    ASSERT_TRUE(image);
    const auto calls = draw(image.get());
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(Call::kFill, calls[0].kind);
    EXPECT_EQ(CColor(0x80, 0xff, 0x40, 128), calls[0].color);
    EXPECT_EQ(CColor(0, 0, 0, 255), calls[1].color); // an element's opacity is not applied
}

// The linear gradient uses the default objectBoundingBox units, so it runs from (0, 0) to (0, 1)
// of the rect's box (10, 20)–(50, 60). The radial one is in user space.
TEST(DrawSvg, GradientFillsAreLaidOutInContextSpace) {
    Image image =
        parse("<defs>"
              "<linearGradient id='l' x1='0' y1='0' x2='0' y2='1'>"
              "<stop offset='0.25' stop-color='#ff0000'/>"
              "<stop offset='1' stop-color='#0000ff' stop-opacity='0.5'/>"
              "</linearGradient>"
              "<radialGradient id='r' gradientUnits='userSpaceOnUse' cx='50' cy='40' r='20' "
              "gradientTransform='matrix(1 0 0 0.5 0 20)'>"
              "<stop offset='0' stop-color='#fff'/><stop offset='1' stop-color='#000'/>"
              "</radialGradient></defs>"
              "<rect x='10' y='20' width='40' height='40' fill='url(#l)' "
              "stroke='url(#r)' stroke-width='3'/>"
              "<rect width='100' height='100' fill='url(#r)'/>");
    ASSERT_TRUE(image);
    RecordingContext context;
    drawSvg(&context, image.get(), CRect(0, 0, 200, 200), false, nullptr);
    const auto& calls = context.calls;
    // The stroke refers to a gradient, so it is dropped: only the two fills are recorded.
    ASSERT_EQ(2u, calls.size()); // the gradient stroke is not drawn

    EXPECT_EQ(Call::kLinearGradient, calls[0].kind);
    // objectBoundingBox: from the box's top-left corner to its bottom-left, at twice the size
    expectPoint(CPoint(20, 40), calls[0].geometry.start);
    // The box's bottom-left corner (10, 60), doubled.
    expectPoint(CPoint(20, 120), calls[0].geometry.end);
    EXPECT_EQ((GradientColorStopMap{{0.25, CColor(255, 0, 0, 255)}, {1., CColor(0, 0, 255, 128)}}),
              calls[0].stops);
    // the copied path is already in context coordinates
    EXPECT_EQ(CGraphicsTransform(), calls[0].toDevice);
    expectPoint(CPoint(20, 40), calls[0].elements[0].points[0]);

    EXPECT_EQ(Call::kRadialGradient, calls[1].kind);
    // centre (50, 40) squeezed to (50, 40) by the gradient transform, doubled
    expectPoint(CPoint(100, 80), calls[1].geometry.end);
    expectPoint(CPoint(100, 80), calls[1].geometry.start); // the focus is the centre
    // an ellipse of radii 40 and 20 in context space: the circle of the same area
    EXPECT_NEAR(std::sqrt(40. * 20.), calls[1].geometry.radius, 1e-4);
}

TEST(DrawSvg, ASingularGradientMatrixIsTakenAsTheIdentity) {
    Image image = parse("<linearGradient id='g'><stop offset='0' stop-color='#fff'/>"
                        "<stop offset='1' stop-color='#000'/></linearGradient>"
                        "<rect width='100' height='100' fill='url(#g)'/>");
    ASSERT_TRUE(image);
    // The matrix is overwritten after parsing, which the parser itself would not produce.
    NSVGgradient* gradient = image->shapes->fill.gradient;
    for (float& m : gradient->xform)
        m = 0;
    gradient->xform[0] = 1; // a = 1, d = 0: determinant 0
    // The translation of 5 set here has no effect: the endpoints below are the drawing transform's
    // images of (0, 0) and (0, 1).
    gradient->xform[4] = 5;
    RecordingContext context;
    drawSvg(&context, image.get(), CRect(0, 0, 200, 200), false, nullptr);
    ASSERT_EQ(1u, context.calls.size());
    expectPoint(CPoint(0, 0), context.calls[0].geometry.start); // T(0, 0)
    expectPoint(CPoint(0, 2), context.calls[0].geometry.end);   // T(0, 1)
}

TEST(DrawSvg, SubpathsFollowThePointList) {
    // Point lists start with one point followed by cubic segments of three points each. Whatever
    // is left after the first point that is not a whole segment adds no element.
    float single[] = {1, 2};
    float malformed[] = {1, 2, 3, 4, 5, 6}; // three points: not a whole segment
    float curve[] = {0, 0, 1, 1, 2, 2, 3, 3};
    struct Case {
        float* pts;
        int npts;
        char closed;
        std::vector<CGraphicsPath::Element::Type> expected;
    } cases[] = {
        {single, 1, 0, {CGraphicsPath::Element::kBeginSubpath}},
        {single,
         1,
         1,
         {CGraphicsPath::Element::kBeginSubpath, CGraphicsPath::Element::kCloseSubpath}},
        {malformed, 3, 0, {CGraphicsPath::Element::kBeginSubpath}},
        {curve,
         4,
         0,
         {CGraphicsPath::Element::kBeginSubpath, CGraphicsPath::Element::kBezierCurve}},
    };
    for (const auto& c : cases) {
        // A hand-built path on a colour-filled shape, so each case yields exactly one fill call
        // whose elements can be read.
        NSVGpath path{};
        path.pts = c.pts;
        path.npts = c.npts;
        path.closed = c.closed;
        NSVGshape shape{};
        shape.fill.type = NSVG_PAINT_COLOR;
        shape.fill.color = 0xFF000000u;
        shape.paths = &path;
        // A 10 × 10 image holding only this shape, drawn into the default 100 × 100 rectangle.
        NSVGimage image{10, 10, &shape};
        const auto calls = draw(&image);
        ASSERT_EQ(1u, calls.size());
        std::vector<CGraphicsPath::Element::Type> types;
        for (const auto& element : calls[0].elements)
            types.push_back(element.type);
        EXPECT_EQ(c.expected, types);
    }
}

TEST(DrawSvg, DrawsNothingWithoutSomethingToDrawOrToDrawWith) {
    Image image = parse("<rect width='10' height='10'/>");
    ASSERT_TRUE(image);
    // A null context must simply return, since there is nothing to record.
    drawSvg(nullptr, image.get(), CRect(0, 0, 10, 10), false, nullptr);
    EXPECT_TRUE(draw(nullptr).empty());

    RecordingContext context;
    // A context that refuses to create paths receives no calls.
    context.refusePaths = true;
    drawSvg(&context, image.get(), CRect(0, 0, 10, 10), false, nullptr);
    EXPECT_TRUE(context.calls.empty());

    for (float size : {0.f, -1.f, NAN, INFINITY}) {
        // A copy sharing the same shapes, with only the width made zero, negative, NaN or
        // infinite.
        NSVGimage broken = *image;
        broken.width = size;
        EXPECT_TRUE(draw(&broken).empty()) << size;
    }
}
