/*
 * Tests the offscreen draw context. They check that it refuses impossible sizes or scales, maps
 * units to pixels by its scale, reads back straight colours, and saves a PNG that matches its
 * readback. They also check that it keeps drawing after gradients with coordinates near the limits
 * of double.
 */
#include "toolkit/platform/offscreen_context.h"

#include "toolkit/cgradient.h"
#include "toolkit/cgraphicspath.h"
#include "toolkit/sharedpointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "test_canvas.h"
#include "test_platform.h"

using namespace VSTGUI;

TEST(OffscreenContext, RefusesBadSizesAndScales) {
    struct Case {
        int32_t width, height;
        double scale;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 10, 1},
        {10, 0, 1},
        {-5, 10, 1},
        {OffscreenContext::kMaxSide + 1, 1, 1},
        {OffscreenContext::kMaxSide, OffscreenContext::kMaxSide, 1}, // too many pixels
        {10, 10, 0},
        {10, 10, -2},
        {10, 10, nan},
        {10, 10, std::numeric_limits<double>::infinity()},
    };
    // Each case must yield no context. kMaxSide squared passes the per-side limit but exceeds the
    // total pixel count.
    for (const Case& c : cases)
        EXPECT_FALSE(createOffscreenContext(c.width, c.height, c.scale))
            << c.width << " x " << c.height << " at " << c.scale;
}

TEST(OffscreenContext, ScalesItsUnitsAndReadsBackStraightColours) {
    // 20 x 10 pixels at scale 2 give a surface of 10 x 5 units.
    auto offscreen = createOffscreenContext(20, 10, 2.0);
    ASSERT_TRUE(offscreen);
    CDrawContext* context = offscreen->getDrawContext();
    EXPECT_EQ(CRect(0, 0, 10, 5), context->getSurfaceRect());
    context->setFillColor(CColor(200, 100, 50, 128));
    // Five units span ten pixels, so the rect covers pixels 0 to 9 in x across the full height of
    // 10. Pixel (9, 9) is inside it, and pixel (10, 0) is not.
    context->drawRect(CRect(0, 0, 5, 5), kDrawFilled);
    const std::vector<uint8_t> pixels = offscreen->readPixels();
    ASSERT_EQ(20u * 10u * 4u, pixels.size());
    const auto at = [&](int x, int y, int channel) { return pixels[(y * 20 + x) * 4 + channel]; };
    // Alpha 128 makes the colour pass through premultiplied storage, so readback un-premultiplies
    // with rounding, hence the tolerance of 2 on the colour channels and none on alpha.
    EXPECT_NEAR(200, at(9, 9, 0), 2);
    EXPECT_NEAR(100, at(9, 9, 1), 2);
    EXPECT_NEAR(50, at(9, 9, 2), 2);
    EXPECT_EQ(128, at(9, 9, 3));
    EXPECT_EQ(0, at(10, 0, 3)); // five units are ten pixels
}

TEST(OffscreenContext, SavesWhatItShowsAsPng) {
    // The left half is opaque green, the top right is translucent red, and the bottom right stays
    // transparent, so the comparison covers all three kinds of pixel.
    OffscreenContext* canvas = drawtest::sharedCanvas(16, 8);
    ASSERT_TRUE(canvas);
    CDrawContext* context = canvas->getDrawContext();
    context->setFillColor(CColor(10, 200, 30));
    context->drawRect(CRect(0, 0, 8, 8), kDrawFilled);
    context->setFillColor(CColor(250, 0, 0, 100));
    context->drawRect(CRect(8, 0, 16, 4), kDrawFilled);
    const std::string path = std::string(TOVRIN_DRAW_SCENE_DIR) + "/offscreen-saved.png";
    ASSERT_TRUE(canvas->savePNG(path));
    drawtest::Image saved;
    ASSERT_TRUE(drawtest::readPNG(path, saved));
    ASSERT_EQ(16, saved.width);
    ASSERT_EQ(8, saved.height);
    const std::vector<uint8_t> shown = canvas->readPixels();
    ASSERT_EQ(shown.size(), saved.rgba.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_NEAR(shown[i], saved.rgba[i], 1) << "byte " << i;

    EXPECT_FALSE(canvas->savePNG(std::string(TOVRIN_DRAW_SCENE_DIR) + "/no-such-dir/x.png"));
}

TEST(OffscreenContext, GradientsBeyondDoubleRangeLeaveTheContextDrawing) {
    auto offscreen = createOffscreenContext(8, 8);
    ASSERT_TRUE(offscreen);
    CDrawContext* context = offscreen->getDrawContext();
    SharedPointer<CGraphicsPath> square = owned(context->createGraphicsPath());
    ASSERT_TRUE(square);
    square->addRect(CRect(0, 0, 8, 8));
    SharedPointer<CGradient> gradient = owned(CGradient::create(0, 1, kRedCColor, kBlueCColor));
    // These calls give no result to check; success means the context still draws correctly
    // afterwards.
    context->fillLinearGradient(square.get(), *gradient, CPoint(-1e300, 0), CPoint(1e300, 0));
    context->fillRadialGradient(square.get(), *gradient, CPoint(1e300, -1e300), 1e300);
    context->fillRadialGradient(square.get(), *gradient, CPoint(4, 4), 1e-300);
    // the context still draws
    context->setFillColor(CColor(10, 200, 30));
    context->drawRect(CRect(0, 0, 8, 8), kDrawFilled);
    const std::vector<uint8_t> pixels = offscreen->readPixels();
    ASSERT_EQ(8u * 8u * 4u, pixels.size());
    // Pixel (3, 3), green channel: the fill is opaque, so exactly 200 survives.
    EXPECT_EQ(200, pixels[(3 * 8 + 3) * 4 + 1]);
}
