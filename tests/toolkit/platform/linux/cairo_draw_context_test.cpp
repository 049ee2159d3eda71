// Antialiasing of the Cairo backend: fine on ordinary surfaces, 4 x 4 samples a pixel on
// surfaces of 4K-screen size. Layers laid unturned: the very bytes Cairo's own paint gives.
#include "toolkit/platform/linux/cairo_draw_context_linux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "../random_pixels.h"
#include "toolkit/cgraphicspath.h"
#include "toolkit/platform/linux/offscreen_context_linux.h"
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

// Writes `pixels` (packed rows) into an ARGB32 image surface.
void fill(cairo_surface_t* surface, const std::vector<uint32_t>& pixels) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        std::memcpy(data + size_t(y) * stride, pixels.data() + size_t(y) * width,
                    size_t(width) * 4);
    cairo_surface_mark_dirty(surface);
}

std::vector<uint32_t> read(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> pixels(size_t(width) * cairo_image_surface_get_height(surface));
    for (size_t y = 0; y < pixels.size() / width; ++y)
        std::memcpy(pixels.data() + y * width, data + y * stride, size_t(width) * 4);
    return pixels;
}

// Pictures of every kind of pixel laid over pixels of any value, at offsets that put them
// partly or wholly beside the surface, through clips that cut their runs anywhere, and drawn
// anew between some of the lays: the bytes equal those of cairo_paint at the rounded offset.
TEST(CairoDrawContext, UnturnedLayersGiveTheBytesOfCairoPaint) {
    std::mt19937 random(2160);
    std::uniform_int_distribution<uint32_t> word;
    const int width = 160, height = 100;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* painted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::vector<uint32_t> under(size_t(width) * height);
    std::unique_ptr<CairoOffscreenContext> layer;
    for (int round = 0; round < 300; ++round) {
        if (round % 3 == 0) {
            const int w = 1 + int(random() % 150), h = 1 + int(random() % 90);
            layer = createCairoOffscreenContext(w, h, 1.0, CAIRO_ANTIALIAS_FAST);
            ASSERT_TRUE(layer);
        }
        // Drawn anew (its context asked for) now and then, laid as it was in between.
        if (round % 3 != 2) {
            layer->getDrawContext();
            fill(layer->finishedSurface(),
                 randomStretches(layer->getWidth(), layer->getHeight(), random));
        }
        for (uint32_t& p : under)
            p = word(random);
        fill(surface, under);
        fill(painted, under);
        const CPoint origin(int(random() % 240) - 120 + (round % 2 ? 0.4 : -0.3),
                            int(random() % 160) - 80);
        CRect clip(random() % width, random() % height, random() % (width + 1),
                   random() % (height + 1));
        if (round % 5 == 0)
            clip = CRect(0, 0, width, height);
        clip.normalize();

        auto context = owned(new CairoDrawContext(surface, CRect(0, 0, width, height)));
        context->setClipRect(clip);
        ASSERT_TRUE(context->drawLayer(*layer, origin, 0, CPoint(0, 0)));
        context->endDraw();

        cairo_t* cr = cairo_create(painted);
        cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
        cairo_clip(cr);
        cairo_set_source_surface(cr, layer->finishedSurface(), std::round(origin.x),
                                 std::round(origin.y));
        cairo_paint(cr);
        cairo_destroy(cr);

        const std::vector<uint32_t> laid = read(surface), expected = read(painted);
        for (size_t i = 0; i < laid.size(); ++i)
            ASSERT_EQ(laid[i], expected[i])
                << "round " << round << ", pixel " << i % width << ", " << i / width << ", layer "
                << layer->getWidth() << " x " << layer->getHeight() << " at " << origin.x << ", "
                << origin.y << ", clip " << clip.left << ", " << clip.top << " to " << clip.right
                << ", " << clip.bottom;
    }
    cairo_surface_destroy(surface);
    cairo_surface_destroy(painted);
}

} // namespace

namespace {

// Fills `rect` (device pixels at scale 1) with one colour, aliased.
void fill(CDrawContext& context, const CRect& rect, const CColor& colour) {
    context.setDrawMode(kAliasing);
    context.setFillColor(colour);
    context.drawRect(rect, kDrawFilled);
}

} // namespace

// Kept pixels: only an area of opaque pixels inside the surface is kept; put back, it replaces
// whatever is there inside the clip, whatever the global alpha, and nothing outside it.
TEST(CairoDrawContext, KeepsOpaquePixelsAndPutsThemBackInsideTheClip) {
    auto offscreen = createOffscreenContext(40, 30);
    ASSERT_TRUE(offscreen);
    CDrawContext& context = *offscreen->getDrawContext();
    fill(context, CRect(0, 0, 40, 30), CColor(10, 20, 30));
    fill(context, CRect(12, 8, 20, 16), CColor(200, 100, 50));
    context.clearRect(CRect(30, 0, 40, 10));
    fill(context, CRect(30, 0, 40, 10), CColor(0, 0, 0, 128));
    const std::vector<uint8_t> before = offscreen->readPixels();

    CDrawContext::KeptPixels kept;
    EXPECT_FALSE(context.canPutOpaquePixels(kept));
    for (const CRect refused :
         {CRect(25, 0, 35, 10), CRect(-1, 0, 10, 10), CRect(0, 0, 41, 10), CRect(5, 5, 5, 10)}) {
        kept.deviceRect = CRect(1, 1, 2, 2);
        kept.pixels.assign(1, 0xFF000000u);
        EXPECT_FALSE(context.keepOpaquePixels(refused, kept));
        EXPECT_TRUE(kept.deviceRect.isEmpty());
        EXPECT_TRUE(kept.pixels.empty());
    }
    const CRect area(10, 5, 25, 20);
    ASSERT_TRUE(context.keepOpaquePixels(area, kept));
    EXPECT_EQ(area, kept.deviceRect);
    EXPECT_TRUE(context.canPutOpaquePixels(kept));

    fill(context, CRect(0, 0, 40, 30), CColor(255, 255, 255));
    context.saveGlobalState();
    context.setClipRect(CRect(0, 0, 20, 30));
    context.setGlobalAlpha(0.25f);
    context.putOpaquePixels(kept);
    context.restoreGlobalState();

    const std::vector<uint8_t> after = offscreen->readPixels();
    const auto pixel = [](const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * 40 + size_t(x)) * 4];
        return CColor(p[0], p[1], p[2], p[3]);
    };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool restored = x >= 10 && x < 20 && y >= 5 && y < 20;
            ASSERT_EQ(restored ? pixel(before, x, y) : CColor(255, 255, 255), pixel(after, x, y))
                << x << ", " << y;
        }

    auto smaller = createOffscreenContext(20, 20);
    ASSERT_TRUE(smaller);
    EXPECT_FALSE(smaller->getDrawContext()->canPutOpaquePixels(kept));
}
