// Antialiasing of the Cairo backend: fine on ordinary surfaces, 4 x 4 samples a pixel on
// surfaces of 4K-screen size.
#include "toolkit/platform/linux/cairo_draw_context_linux.h"

#include <gtest/gtest.h>

#include <set>

#include "toolkit/cgraphicspath.h"
#include "toolkit/platform/offscreen_context.h"
#include "toolkit/sharedpointer.h"

namespace {

using namespace VSTGUI;

// The distinct alpha values along a gently sloping edge drawn on a width x height surface:
// about 30 with fine antialiasing, at most 17 with 4 x 4 samples.
size_t edgeLevels(int width, int height) {
    auto offscreen = createOffscreenContext(width, height);
    EXPECT_TRUE(offscreen);
    if (!offscreen)
        return 0;
    CDrawContext* context = offscreen->getDrawContext();
    SharedPointer<CGraphicsPath> path = owned(context->createGraphicsPath());
    // from (0, 10) to (100, 11): each column's pixel in row 10 is covered a little more
    path->beginSubpath(CPoint(0, 10));
    path->addLine(CPoint(100, 11));
    path->addLine(CPoint(100, 20));
    path->addLine(CPoint(0, 20));
    path->closeSubpath();
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(kBlackCColor);
    context->drawGraphicsPath(path.get(), CDrawContext::kPathFilled);
    const std::vector<uint8_t> pixels = offscreen->readPixels();
    std::set<uint8_t> levels;
    for (int x = 0; x < 100; ++x)
        levels.insert(pixels[(size_t(10) * size_t(width) + size_t(x)) * 4 + 3]);
    return levels.size();
}

TEST(CairoDrawContext, AntialiasesFinelyUpToTheLargeSurfaceSize) {
    EXPECT_GT(edgeLevels(200, 100), 20u);
    const int side = 1000;
    ASSERT_LT(side * side, CairoDrawContext::kLargeSurfacePixels);
    EXPECT_GT(edgeLevels(side, side), 20u);
}

TEST(CairoDrawContext, AntialiasesWithSixteenSamplesOnLargeSurfaces) {
    // 4 x 4 samples: coverage in sixteenths, 17 levels at most
    EXPECT_LE(edgeLevels(1286, 2160), 17u);
}

} // namespace
