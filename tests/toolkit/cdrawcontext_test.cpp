/*
 * Tests CDrawContext through RecordingContext, a subclass whose three platform hooks record what
 * the context passes down instead of drawing it: the mode, the device transform, the device clip,
 * the effective colour and width, the gradient geometry and the path elements. The tests drive the
 * public drawing and state API and then inspect the calls vector, where an empty vector means
 * nothing reached the backend. They cover saving and restoring state, rejection of bad values, the
 * transform stack, clip mapping and bounding, global alpha, gradient geometry and pixel alignment.
 * The last test checks the stop ordering of CGradient.
 */
#include "toolkit/cdrawcontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "toolkit/sharedpointer.h"

using namespace VSTGUI;

namespace {

// Records what the context hands its backend.
class RecordingContext : public CDrawContext {
public:
    // One recorded backend call. Fields that a kind does not use keep their defaults; a clear, for
    // example, fills in only clip, with the cleared device rectangle.
    struct Call {
        enum Kind { kPath, kGradient, kClear } kind = kPath;
        PathDrawMode mode = kPathFilled;
        CGraphicsTransform toDevice;
        CRect clip;
        CColor color;
        CCoord width = 0;
        GradientGeometry geometry{};
        CGraphicsPath::Elements elements;
    };

    // The surface is 100 by 50 in user units. The scale is the number of device pixels per unit,
    // so a scale of 2 makes every recorded device coordinate twice the user value.
    explicit RecordingContext(double scale = 1) : CDrawContext(CRect(0, 0, 100, 50), scale) {}

    std::vector<Call> calls;

protected:
    void platformDrawPath(const CGraphicsPath& path, PathDrawMode mode,
                          const CGraphicsTransform& toDevice) override {
        Call c;
        c.kind = Call::kPath;
        c.mode = mode;
        c.toDevice = toDevice;
        // The clip is sampled at draw time, in device pixels.
        c.clip = getDeviceClipRect();
        // A stroke records the frame colour and a fill records the fill colour, each passed
        // through deviceColor, which applies the global alpha.
        c.color = deviceColor(mode == kPathStroked ? getFrameColor() : getFillColor());
        c.width = getStrokeWidth();
        c.elements = path.getElements();
        calls.push_back(c);
    }
    void platformFillGradient(const CGraphicsPath& path, const CGradient&,
                              const GradientGeometry& geometry, bool,
                              const CGraphicsTransform& toDevice) override {
        Call c;
        c.kind = Call::kGradient;
        c.toDevice = toDevice;
        c.geometry = geometry;
        c.elements = path.getElements();
        calls.push_back(c);
    }
    void platformClearRect(const CRect& deviceRect) override {
        Call c;
        c.kind = Call::kClear;
        c.clip = deviceRect;
        calls.push_back(c);
    }
};

// A 10 by 10 rectangle at the origin. owned takes over the reference that the create call returns.
SharedPointer<CGraphicsPath> square(CDrawContext& context) {
    auto path = owned(context.createGraphicsPath());
    path->addRect(CRect(0, 0, 10, 10));
    return path;
}

SharedPointer<CGradient> twoStops() {
    return owned(CGradient::create(0, 1, kBlackCColor, kWhiteCColor));
}

// A small tolerance absorbs rounding in the transform arithmetic.
void expectPointNear(const CPoint& expected, const CPoint& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-9);
    EXPECT_NEAR(expected.y, actual.y, 1e-9);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(CDrawContext, RestoreBringsBackTheWholeSavedState) {
    auto context = makeOwned<RecordingContext>();
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(kRedCColor);
    context->setFrameColor(kBlueCColor);
    context->setLineWidth(3);
    context->setLineStyle(kLineOnOffDash);
    context->setGlobalAlpha(0.5f);
    context->setClipRect(CRect(10, 10, 20, 20));
    // The save captures everything set above, including the clip, and the second block of setters
    // then overwrites all of it.
    context->saveGlobalState();

    context->setDrawMode(kAliasing);
    context->setFillColor(kGreenCColor);
    context->setFrameColor(kGreyCColor);
    context->setLineWidth(7);
    context->setLineStyle(kLineSolid);
    context->setGlobalAlpha(1);
    context->resetClipRect();
    context->restoreGlobalState();

    EXPECT_EQ(CDrawMode(kAntiAliasing | kNonIntegralMode), context->getDrawMode());
    EXPECT_EQ(kRedCColor, context->getFillColor());
    EXPECT_EQ(kBlueCColor, context->getFrameColor());
    EXPECT_EQ(3, context->getLineWidth());
    EXPECT_EQ(kLineOnOffDash, context->getLineStyle());
    EXPECT_EQ(0.5f, context->getGlobalAlpha());
    CRect clip;
    EXPECT_EQ(CRect(10, 10, 20, 20), context->getClipRect(clip));

    // The stack is empty after the one restore, so this restore changes nothing.
    context->restoreGlobalState(); // nothing saved any more: no change
    EXPECT_EQ(kRedCColor, context->getFillColor());
}

TEST(CDrawContext, BadStateValuesAreIgnored) {
    auto context = makeOwned<RecordingContext>();
    context->setLineWidth(2);
    // Negative and NaN widths are ignored, so the width set before them remains.
    context->setLineWidth(-1);
    context->setLineWidth(kNaN);
    EXPECT_EQ(2, context->getLineWidth());
    context->setGlobalAlpha(0.25f);
    context->setGlobalAlpha(std::nanf(""));
    EXPECT_EQ(0.25f, context->getGlobalAlpha());
    // Alpha above 1 is clamped to 1, while NaN is ignored.
    context->setGlobalAlpha(7);
    EXPECT_EQ(1.f, context->getGlobalAlpha());
    // An unknown mode value leaves the mode at kAliasing.
    context->setDrawMode(CDrawMode(5));
    EXPECT_EQ(CDrawMode(kAliasing), context->getDrawMode());
    // A dash pattern whose lengths are all zero, or which contains a negative length, does not
    // count as dashed.
    EXPECT_FALSE(
        CLineStyle(CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, {0, 0}).isDashed());
    EXPECT_FALSE(
        CLineStyle(CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, {1, -1}).isDashed());
}

TEST(CDrawContext, TransformsNestAndTheScopedHelperPopsWhatItPushed) {
    auto context = makeOwned<RecordingContext>(2.0);
    {
        CDrawContext::Transform outer(*context, CGraphicsTransform().translate(10, 0));
        {
            // Inner after outer: (1,1) is scaled to (3,3) and then moved to (13,3).
            CDrawContext::Transform inner(*context, CGraphicsTransform().scale(3, 3));
            // The inner transform applies to points first.
            expectPointNear({13, 3}, context->getCurrentTransform().transform(CPoint(1, 1)));
            // An identity transform is not pushed, so its helper pops nothing when it goes out of
            // scope.
            CDrawContext::Transform none(*context, CGraphicsTransform());
            context->popTransform(); // the identity was not pushed: this pops `inner`
            expectPointNear({11, 1}, context->getCurrentTransform().transform(CPoint(1, 1)));
            // Pushes a replacement for the transform popped above, so that the destructor of inner
            // still finds something of its own to pop and the stack ends up balanced.
            context->pushTransform(CGraphicsTransform().scale(3, 3));
        }
        // Device transform: scale factor, then the current transform, then the path's own.
        auto path = square(*context);
        CGraphicsTransform t = CGraphicsTransform().translate(0, 5);
        // After inner's scope only outer remains. (1,1) is moved by t to (1,6), by outer to
        // (11,6), and scaled by 2 to (22,12).
        context->drawGraphicsPath(path.get(), CDrawContext::kPathFilled, &t);
        ASSERT_EQ(1u, context->calls.size());
        expectPointNear({22, 12}, context->calls[0].toDevice.transform(CPoint(1, 1)));
    }
    EXPECT_TRUE(context->getCurrentTransform().isInvariant());
    // Popping with nothing pushed leaves the identity.
    context->popTransform(); // nothing pushed: harmless
    EXPECT_TRUE(context->getCurrentTransform().isInvariant());
}

TEST(CDrawContext, ClipIsMappedByTheTransformBoundedAndEmptyClipsDrawNothing) {
    auto context = makeOwned<RecordingContext>(2.0);
    {
        CDrawContext::Transform t(*context, CGraphicsTransform().translate(5, 5));
        // The local rectangle is moved by (5,5) to (5,5,205,15) and cut at the surface width of
        // 100. Read back in local coordinates, that gives (0,0,95,10).
        context->setClipRect(CRect(0, 0, 200, 10));
        CRect clip;
        EXPECT_EQ(CRect(0, 0, 95, 10), context->getClipRect(clip)); // bounded by the surface
    }
    CRect clip;
    EXPECT_EQ(CRect(5, 5, 100, 15), context->getClipRect(clip)); // stays where it was set
    auto path = square(*context);
    context->drawGraphicsPath(path.get());
    ASSERT_EQ(1u, context->calls.size());
    // The user clip (5,5,100,15) times the scale of 2.
    EXPECT_EQ(CRect(10, 10, 200, 30), context->calls[0].clip); // device pixels

    // The rectangle starts beyond the surface's right edge at 100, so the bounded clip is empty.
    // Both the draw and the clear below are dropped, and only the earlier call remains.
    context->setClipRect(CRect(200, 0, 300, 10)); // outside the surface: empty
    context->drawGraphicsPath(path.get());
    context->clearRect(CRect(0, 0, 100, 50));
    EXPECT_EQ(1u, context->calls.size());
}

// Each call in this test has exactly one bad input: a null or empty path, a NaN coordinate, an
// unknown mode, a NaN transform or focus, a gradient without stops, a negative or NaN radius, a
// zero stroke width, or a NaN transform on the context's stack.
TEST(CDrawContext, BadArgumentsDrawNothing) {
    auto context = makeOwned<RecordingContext>();
    auto gradient = twoStops();
    auto empty = owned(context->createGraphicsPath());
    auto bad = owned(context->createGraphicsPath());
    bad->addRect(CRect(0, 0, kNaN, 10));
    auto good = square(*context);
    CGraphicsTransform nanTransform(kNaN, 0, 0, 1, 0, 0);

    context->drawGraphicsPath(nullptr);
    context->drawGraphicsPath(empty.get());
    context->drawGraphicsPath(bad.get());
    context->drawGraphicsPath(good.get(), CDrawContext::PathDrawMode(7));
    context->drawGraphicsPath(good.get(), CDrawContext::kPathFilled, &nanTransform);
    context->fillLinearGradient(nullptr, *gradient, {0, 0}, {1, 1});
    context->fillLinearGradient(good.get(), *gradient, {kNaN, 0}, {1, 1});
    context->fillLinearGradient(good.get(), *owned(CGradient::create({})), {0, 0}, {1, 1});
    context->fillRadialGradient(good.get(), *gradient, {0, 0}, -1);
    context->fillRadialGradient(good.get(), *gradient, {0, 0}, kNaN);
    context->fillRadialGradient(good.get(), *gradient, {0, 0}, 5, {kNaN, 0});
    context->setLineWidth(0);
    context->drawGraphicsPath(good.get(), CDrawContext::kPathStroked); // zero width: no line
    {
        // The NaN transform is pushed on the context's stack here rather than passed with the
        // path, and it blocks the draw just the same.
        CDrawContext::Transform t(*context, nanTransform);
        context->drawGraphicsPath(good.get());
    }
    EXPECT_TRUE(context->calls.empty());
}

TEST(CDrawContext, GlobalAlphaScalesColours) {
    auto context = makeOwned<RecordingContext>();
    context->setGlobalAlpha(0.5f);
    context->setFillColor(CColor(10, 20, 30, 200));
    context->drawGraphicsPath(square(*context).get());
    ASSERT_EQ(1u, context->calls.size());
    // Only the alpha is scaled, 200 * 0.5 = 100; the RGB channels are unchanged.
    EXPECT_EQ(CColor(10, 20, 30, 100), context->calls[0].color);
}

TEST(CDrawContext, GradientGeometryFollowsTheContextButNotThePathTransform) {
    auto context = makeOwned<RecordingContext>(2.0);
    auto path = square(*context);
    auto gradient = twoStops();
    CGraphicsTransform pathOnly = CGraphicsTransform().translate(50, 50);
    // The rotation applies to points first, then the translation, then the scale of 2.
    CDrawContext::Transform t(*context, CGraphicsTransform().rotate(90).translate(10, 0));

    context->fillLinearGradient(path.get(), *gradient, {1, 0}, {2, 0}, false, &pathOnly);
    ASSERT_EQ(1u, context->calls.size());
    const auto& linear = context->calls[0];
    EXPECT_FALSE(linear.geometry.radial);
    // (2,0) likewise becomes (0,2), then (10,2), then (20,4).
    expectPointNear({20, 2}, linear.geometry.start); // (1,0) turned to (0,1), moved, scaled
    expectPointNear({20, 4}, linear.geometry.end);
    // The path-only translation applies to the path but not to the gradient points: (0,0) becomes
    // (50,50), is turned to (-50,50), is moved to (-40,50), and is scaled to (-80,100).
    expectPointNear({-80, 100}, linear.toDevice.transform(CPoint(0, 0))); // path moved

    // The radial geometry stores the centre in end and the focus in start.
    context->fillRadialGradient(path.get(), *gradient, {0, 0}, 10, {3, 0});
    const auto& radial = context->calls[1];
    EXPECT_TRUE(radial.geometry.radial);
    expectPointNear({20, 0}, radial.geometry.end);   // centre
    expectPointNear({20, 6}, radial.geometry.start); // focus, turned with the context
    // The radius of 10 is scaled by 2. The rotation and translation do not change it.
    EXPECT_NEAR(20, radial.geometry.radius, 1e-9);

    // A focus outside the circle is pulled back inside it.
    context->fillRadialGradient(path.get(), *gradient, {0, 0}, 10, {30, 0});
    // A focus 30 units from the centre lies outside the radius of 10. It is moved to just inside
    // the circle: closer than the radius, but farther than 0.99 of it.
    const auto& pulled = context->calls[2].geometry;
    EXPECT_LT(std::hypot(pulled.start.x - pulled.end.x, pulled.start.y - pulled.end.y),
              pulled.radius);
    EXPECT_GT(std::hypot(pulled.start.x - pulled.end.x, pulled.start.y - pulled.end.y),
              0.99 * pulled.radius);
}

// A zero radius falls back to a plain path fill in the last stop colour, which is white here. The
// fill colour is put back afterwards.
TEST(CDrawContext, RadialGradientWithoutRadiusFillsWithTheLastStop) {
    auto context = makeOwned<RecordingContext>();
    context->setFillColor(kRedCColor);
    context->fillRadialGradient(square(*context).get(), *twoStops(), {5, 5}, 0);
    ASSERT_EQ(1u, context->calls.size());
    EXPECT_EQ(RecordingContext::Call::kPath, context->calls[0].kind);
    EXPECT_EQ(kWhiteCColor, context->calls[0].color);
    EXPECT_EQ(kRedCColor, context->getFillColor());
}

TEST(CDrawContext, IntegralModeAlignsRectanglesAndLinesToPixels) {
    auto context = makeOwned<RecordingContext>();
    context->setLineWidth(1);
    // In the default integral mode with width 1, the fill rounds the corners to whole pixels,
    // (10,11) and (20,20), and the stroke moves them to the centres of the outermost pixels,
    // (10.5,11.5) and (19.5,19.5).
    context->drawRect(CRect(10.2, 10.7, 20.4, 20.2), kDrawFilledAndStroked);
    // The line ends round to 0 and 10 horizontally and to 5 vertically, then move to the pixel
    // centres, giving (0.5,5.5) and (10.5,5.5).
    context->drawLine({0.3, 5.2}, {9.8, 5.2});
    // In non-integral mode the coordinates are passed through unchanged.
    context->setDrawMode(kAliasing | kNonIntegralMode);
    context->drawLine({0.3, 5.2}, {9.8, 5.2});
    ASSERT_EQ(4u, context->calls.size());
    // Filled: whole pixels. Stroked: pixel centres of the outermost pixels.
    EXPECT_EQ(CPoint(10, 11), context->calls[0].elements[0].points[0]);
    EXPECT_EQ(CPoint(20, 20), context->calls[0].elements[2].points[0]);
    EXPECT_EQ(CPoint(10.5, 11.5), context->calls[1].elements[0].points[0]);
    EXPECT_EQ(CPoint(19.5, 19.5), context->calls[1].elements[2].points[0]);
    EXPECT_EQ(CPoint(0.5, 5.5), context->calls[2].elements[0].points[0]);
    EXPECT_EQ(CPoint(10.5, 5.5), context->calls[2].elements[1].points[0]);
    EXPECT_EQ(CPoint(0.3, 5.2), context->calls[3].elements[0].points[0]);
}

// Stops are sorted by offset, and stops at equal offsets keep their insertion order, so red stays
// before blue. An offset of 1.5 is clamped to 1.0 and a NaN stop is dropped, leaving four stops.
TEST(CGradient, StopsStayInOffsetOrderAndInsertionOrderAtEqualOffsets) {
    auto gradient = owned(CGradient::create({}));
    gradient->addColorStop(0.8, kRedCColor);
    gradient->addColorStop(0.2, kGreenCColor);
    gradient->addColorStop(0.8, kBlueCColor);
    gradient->addColorStop(1.5, kBlackCColor); // clamped
    gradient->addColorStop(kNaN, kGreyCColor); // dropped
    std::vector<GradientColorStop> stops(gradient->getColorStops().begin(),
                                         gradient->getColorStops().end());
    ASSERT_EQ(4u, stops.size());
    EXPECT_EQ(GradientColorStop(0.2, kGreenCColor), stops[0]);
    EXPECT_EQ(GradientColorStop(0.8, kRedCColor), stops[1]);
    EXPECT_EQ(GradientColorStop(0.8, kBlueCColor), stops[2]);
    EXPECT_EQ(GradientColorStop(1.0, kBlackCColor), stops[3]);
    // A count of one shows that owned adopted the reference from create without adding another.
    EXPECT_EQ(1, gradient->getNbReference());
}
