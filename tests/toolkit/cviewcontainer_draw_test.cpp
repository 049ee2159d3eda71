// Painting a view tree into an offscreen image: origins, clipping, paint order, visibility,
// alpha, backgrounds and the frame's zoom, checked on the pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/test_canvas.h"
#include "toolkit/cframe.h"

using namespace VSTGUI;

namespace {

// Fills its rectangle, and a margin around it that clipping must cut off; records the update
// rectangles it was asked to paint.
class FillView : public CView {
public:
    FillView(const CRect& size, const CColor& color) : CView(size), color(color) {}
    // Aliased drawing makes pixel colours exact. The fill reaches 5 units past every side, so any
    // coloured pixel found outside the view's own rectangle means clipping let the spill through.
    void draw(CDrawContext* context) override {
        context->setDrawMode(kAliasing);
        context->setFillColor(color);
        CRect spill = getViewSize();
        context->drawRect(spill.extend(5, 5), kDrawFilled);
        CView::draw(context);
    }
    // Records each update rectangle before passing it on, so a test can count the paints and see
    // the rectangle each one used.
    void drawRect(CDrawContext* context, const CRect& updateRect) override {
        updates.push_back(updateRect);
        CView::drawRect(context, updateRect);
    }
    CColor color;
    std::vector<CRect> updates;
};

// Wraps the shared offscreen image for the requested size. context() returns null when no image
// could be made, which each test checks before it draws.
class Canvas {
public:
    Canvas(int width, int height) : offscreen(drawtest::sharedCanvas(width, height)) {}
    CDrawContext* context() { return offscreen ? offscreen->getDrawContext() : nullptr; }
    // The pixel at (x, y) after drawing.
    CColor at(int x, int y) {
        if (pixels.empty())
            pixels = offscreen->readPixels();
        const uint8_t* p = &pixels[(std::size_t(y) * offscreen->getWidth() + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

private:
    OffscreenContext* offscreen;
    std::vector<uint8_t> pixels;
};

const CColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);
// Fully transparent, which is what the tests expect of pixels nothing was drawn on.
const CColor kNothing(0, 0, 0, 0);

} // namespace

// The container sits at (10, 10) on the canvas. Its children therefore land at (15, 15)-(35, 35)
// and (25, 25)-(45, 45), and the upper child's 5-unit spill would reach 50 if nothing clipped it.
TEST(ViewPainting, ChildrenPaintAtTheirOriginInOrderClippedToThemselvesAndTheUpdate) {
    Canvas canvas(100, 100);
    ASSERT_TRUE(canvas.context());
    auto* container = new CViewContainer(CRect(10, 10, 60, 60));
    container->setBackgroundColor(kRed);
    auto* below = new FillView(CRect(5, 5, 25, 25), kBlue);
    auto* above = new FillView(CRect(15, 15, 35, 35), kGreen);
    container->addView(below);
    container->addView(above);
    // Marked dirty so the test can check that painting clears the flag.
    below->setDirty();

    // The update rectangle is given in the container's parent coordinates and ends at x = 50, so
    // the container's columns 50 to 59 stay unpainted.
    container->drawRect(canvas.context(), CRect(0, 0, 50, 100));

    EXPECT_EQ(kNothing, canvas.at(5, 5));   // outside the container
    EXPECT_EQ(kRed, canvas.at(12, 12));     // background
    EXPECT_EQ(kBlue, canvas.at(16, 16));    // child at container origin + (5, 5)
    EXPECT_EQ(kGreen, canvas.at(30, 30));   // the later child on top
    EXPECT_EQ(kGreen, canvas.at(44, 44));   // its last pixel
    EXPECT_EQ(kRed, canvas.at(47, 30));     // its spill was clipped
    EXPECT_EQ(kRed, canvas.at(49, 12));     // last column inside the update rectangle
    EXPECT_EQ(kNothing, canvas.at(50, 12)); // update rectangle's edge
    EXPECT_EQ(kRed, canvas.at(12, 59));     // background up to the container's edge
    EXPECT_EQ(kNothing, canvas.at(12, 60));
    // In container coordinates the update rectangle is (-10, -10)-(40, 90), which holds all of the
    // upper child. That child is therefore painted once, with its whole rectangle.
    ASSERT_EQ(1u, above->updates.size());
    EXPECT_EQ(CRect(15, 15, 35, 35), above->updates[0]);
    EXPECT_FALSE(below->isDirty());
    container->forget();
}

TEST(ViewPainting, InvisibleChildrenAreSkippedAndAlphaMultiplies) {
    Canvas canvas(40, 20);
    ASSERT_TRUE(canvas.context());
    auto* container = new CViewContainer(CRect(0, 0, 40, 20));
    container->setBackgroundColor(CColor(255, 255, 255));
    auto* hidden = new FillView(CRect(0, 0, 20, 20), kBlue);
    auto* faint = new FillView(CRect(20, 0, 40, 20), CColor(0, 0, 0));
    container->addView(hidden);
    container->addView(faint);
    hidden->setVisible(false);
    // Half alpha on a black fill over the opaque white background should give a red channel near
    // 255 * 0.5, about 128, while the result stays opaque.
    faint->setAlphaValue(0.5f);

    container->drawRect(canvas.context(), CRect(0, 0, 40, 20));
    EXPECT_EQ(CColor(255, 255, 255), canvas.at(10, 10));
    // A hidden child is never asked to paint, so it records no update.
    EXPECT_TRUE(hidden->updates.empty());
    const CColor grey = canvas.at(30, 10);
    EXPECT_NEAR(128, grey.red, 2);
    EXPECT_EQ(255, grey.alpha);
    container->forget();
}

// A transparent container leaves out an opaque background colour but still paints a translucent
// one. A non-transparent container always paints its background.
TEST(ViewPainting, TransparentContainersPaintOnlyTranslucentBackgrounds) {
    struct Case {
        bool transparent;
        CColor color;
        bool painted;
    };
    const Case cases[] = {
        {false, kRed, true},
        {true, kRed, false},
        {true, CColor(255, 0, 0, 128), true},
    };
    for (const Case& c : cases) {
        Canvas canvas(10, 10);
        ASSERT_TRUE(canvas.context());
        auto* container = new CViewContainer(CRect(0, 0, 10, 10));
        container->setTransparency(c.transparent);
        container->setBackgroundColor(c.color);
        container->drawRect(canvas.context(), CRect(0, 0, 10, 10));
        // Only the alpha is checked, because the canvas starts fully transparent and any paint at
        // the centre raises it.
        EXPECT_EQ(c.painted, canvas.at(5, 5).alpha != 0) << c.transparent;
        container->forget();
    }
}

// At zoom 2 the 50 x 50 frame fills the 100 x 100 canvas and the view at (10, 10)-(20, 20) covers
// pixels (20, 20)-(40, 40). The fill colour, clip and transform must all be as they were before
// the frame drew.
TEST(ViewPainting, FramePaintsUnderItsZoomAndLeavesTheContextAsItWas) {
    Canvas canvas(100, 100);
    ASSERT_TRUE(canvas.context());
    auto* frame = new CFrame(CRect(0, 0, 50, 50), nullptr);
    frame->setBackgroundColor(kRed);
    auto* view = new FillView(CRect(10, 10, 20, 20), kBlue);
    frame->addView(view);
    ASSERT_TRUE(frame->setZoom(2));

    CDrawContext* context = canvas.context();
    // A colour the frame never uses, set beforehand, shows whether the frame restores the fill
    // colour when it is done.
    context->setFillColor(kGreen);
    frame->platformDrawRect(context, CRect(0, 0, 100, 100));
    EXPECT_EQ(kGreen, context->getFillColor());
    CRect clip;
    // getClipRect fills the given rectangle and returns it. A clip equal to the whole canvas means
    // the frame's own clip did not stay behind.
    EXPECT_EQ(CRect(0, 0, 100, 100), context->getClipRect(clip));
    EXPECT_TRUE(context->getCurrentTransform().isInvariant());

    EXPECT_EQ(kRed, canvas.at(19, 19));
    EXPECT_EQ(kBlue, canvas.at(20, 20)); // (10, 10) zoomed
    EXPECT_EQ(kBlue, canvas.at(39, 39));
    EXPECT_EQ(kRed, canvas.at(40, 40));
    EXPECT_EQ(kRed, canvas.at(99, 99));
    frame->forget();
}

namespace {

// A fill that says it covers whatever part of itself is asked about, when `covers`.
class CoveringView : public FillView {
public:
    using FillView::FillView;
    // The answer ignores the asked-about rectangle and comes only from covers, so each case
    // decides through this field whether the view claims full cover.
    bool coversOpaquely(CDrawContext&, const CRect&) const override { return covers; }
    bool covers = true;
};

// Counts the background paints it is asked for.
class CountingContainer : public CViewContainer {
public:
    using CViewContainer::CViewContainer;
    int backgrounds = 0;

protected:
    // Counts each request before passing it on to the container's own background painting.
    void drawBackgroundRect(CDrawContext* context, const CRect& rect) override {
        ++backgrounds;
        CViewContainer::drawBackgroundRect(context, rect);
    }
};

} // namespace

// What the topmost child covering the whole repaint opaquely lies over is left out, also by an
// outer container whose child holds that view; anything less than full cover paints it all.
TEST(ViewPainting, WhatACoveringChildLiesOverIsLeftOut) {
    const struct {
        const char* name;
        CRect update; // outer coordinates; the covering view spans (30, 30) ... (70, 70)
        bool covers;
        bool visible;
        float alpha;
        float contextAlpha;
        bool leftOut;
    } cases[] = {
        {"inside", CRect(35, 35, 65, 65), true, true, 1.f, 1.f, true},
        {"its whole rectangle", CRect(30, 30, 70, 70), true, true, 1.f, 1.f, true},
        {"partly outside", CRect(25, 35, 65, 65), true, true, 1.f, 1.f, false},
        {"not covering", CRect(35, 35, 65, 65), false, true, 1.f, 1.f, false},
        {"hidden", CRect(35, 35, 65, 65), true, false, 1.f, 1.f, false},
        {"translucent", CRect(35, 35, 65, 65), true, true, 0.5f, 1.f, false},
        {"under a translucent context", CRect(35, 35, 65, 65), true, true, 1.f, 0.5f, false},
    };
    // The covering view sits at (10, 10) inside the inner container, which starts at (20, 20), so
    // it spans (30, 30)-(70, 70) in outer coordinates. The view above it spans (35, 35)-(40, 40).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(100, 100);
        ASSERT_TRUE(canvas.context());
        auto* outer = new CountingContainer(CRect(0, 0, 100, 100));
        auto* outerBelow = new FillView(CRect(0, 0, 100, 100), kRed);
        auto* inner = new CountingContainer(CRect(20, 20, 80, 80));
        auto* innerBelow = new FillView(CRect(0, 0, 60, 60), kBlue);
        auto* covering = new CoveringView(CRect(10, 10, 50, 50), kGreen);
        auto* above = new FillView(CRect(15, 15, 20, 20), kRed);
        outer->addView(outerBelow);
        outer->addView(inner);
        inner->addView(innerBelow);
        inner->addView(covering);
        inner->addView(above);
        covering->covers = c.covers;
        covering->setVisible(c.visible);
        covering->setAlphaValue(c.alpha);
        // The context's alpha is saved and restored around each draw. A global alpha below 1 must
        // prevent the covering view from counting as opaque.
        canvas.context()->saveGlobalState();
        canvas.context()->setGlobalAlpha(c.contextAlpha);

        outer->drawRect(canvas.context(), c.update);
        canvas.context()->restoreGlobalState();

        // Four paints lie beneath the covering view: the outer background, the outer fill, the
        // inner background and the inner fill. The expectation is all four or none.
        const int drawnBeneath = outer->backgrounds + inner->backgrounds +
                                 static_cast<int>(outerBelow->updates.size()) +
                                 static_cast<int>(innerBelow->updates.size());
        EXPECT_EQ(c.leftOut ? 0 : 4, drawnBeneath);
        EXPECT_EQ(c.visible ? 1u : 0u, covering->updates.size());
        // The view above the covering one is drawn in every case, whether or not anything beneath
        // was left out.
        EXPECT_EQ(1u, above->updates.size());
        if (c.leftOut) {
            // (40, 40) lies inside the covering view but just outside the view above it, whose
            // right and bottom edges are exclusive. It must show green even though nothing beneath
            // was painted.
            EXPECT_EQ(kGreen, canvas.at(40, 40));
        }
        outer->forget();
    }
}
