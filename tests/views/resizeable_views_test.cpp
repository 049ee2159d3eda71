// The views as the editor uses them: wrapped in the resize policy, laid out by their parent's
// size, drawn into their current rectangles.
#include <gtest/gtest.h>

#include <string>

#include "editor/resizeable.h"
#include "recording_context.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/headless/headlessplatform.h"
#include "views/checkbox.h"
#include "views/image.h"
#include "views/knobs.h"

using namespace VSTGUI;
using namespace views_test;
using tovrin::Resizeable;
using tovrin::ResizeView;

namespace {

// Only its address is used, as the parent handle given to frame->open.
int parentWindow; // stands for a native parent window handle

// A grey page filled by a single rectangle, so each drawn view records fills whose transform
// places the page's centre.
std::string page(int width, int height) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
           "' height='" + std::to_string(height) + "'><rect width='" + std::to_string(width) +
           "' height='" + std::to_string(height) + "' fill='#808080'/></svg>";
}

// Where each recorded fill puts its page's centre.
std::vector<CPoint> drawnCentres(CView& view, const CPoint& pageCentre) {
    // A default 1000 × 1000 surface at scale 1, so toDevice maps page points straight to frame
    // coordinates.
    RecordingContext context;
    view.drawRect(&context, view.getViewSize());
    std::vector<CPoint> centres;
    for (const auto& call : context.calls)
        centres.push_back(call.toDevice.transform(pageCentre));
    return centres;
}

} // namespace

TEST(ResizeableViews, FollowTheirParentAndDrawCentredInTheirNewRectangle) {
    ScopedHeadlessPlatform platform;
    auto* frame = new CFrame(CRect(0, 0, 82, 143), nullptr);
    frame->setAutosizingEnabled(false);
    const std::string square = page(30, 30), wide = page(40, 18);
    const ResizeView knobPlace{0.5f, -0.196f, 0, 0.104f, 0.5f, 0.196f, 0, 0.496f};
    const ResizeView switchPlace{0.6f, -0.225f, 0, 0.85f, 0.6f, 0, 0, 0.95f};
    auto* knob = new Resizeable<tovrin::SpecialKnob, ResizeView>(
        knobPlace, nullptr, 1, -150.f, 150.f, square.c_str(), square.c_str(), square.c_str(),
        square.c_str(), 0);
    auto* spin = new Resizeable<tovrin::SpinKnob, ResizeView>(knobPlace, nullptr, 2, -150.f, 150.f,
                                                              square.c_str(), 0);
    auto* lamp = new Resizeable<tovrin::Checkbox, ResizeView>(switchPlace, nullptr, 0, wide.c_str(),
                                                              wide.c_str());
    // A placement meant to fill the parent, as the check on image's size confirms after each
    // resize.
    auto* image = new Resizeable<tovrin::Image, ResizeView>(ResizeView{0, 0, 0, 0, 1, 0, 0, 1},
                                                            wide.c_str(), true);
    for (CView* view : {static_cast<CView*>(image), static_cast<CView*>(knob),
                        static_cast<CView*>(spin), static_cast<CView*>(lamp)})
        ASSERT_TRUE(frame->addView(view));
    ASSERT_TRUE(frame->open(&parentWindow));
    // Values are set before the resizes, so both sizes are drawn with the same settings.
    knob->setValue(0.8f);
    spin->setValue(0.2f);

    // Starting from 82 × 143, the frame goes to 164 × 286 and then to twice that.
    for (const auto& [w, h] : {std::pair{164., 286.}, std::pair{328., 572.}}) {
        ASSERT_TRUE(frame->setSize(w, h));
        EXPECT_EQ(CRect(0, 0, w, h), image->getViewSize());
        for (auto [view, pageCentre] :
             {std::pair<CView*, CPoint>{knob, {15, 15}}, {spin, {15, 15}}, {lamp, {20, 9}}}) {
            const CPoint centre = view->getViewSize().getCenter();
            // Every recorded fill must put its page's centre on the view's current centre, within
            // 1e-4.
            for (const CPoint& drawn : drawnCentres(*view, pageCentre)) {
                EXPECT_NEAR(centre.x, drawn.x, 1e-4);
                EXPECT_NEAR(centre.y, drawn.y, 1e-4);
            }
        }
        // For example, H = 286 gives a side of 112.112 and H = 572 gives 224.224.
        EXPECT_NEAR(0.392 * h, knob->getWidth(), 1e-3); // a square of side 0.392·H
        EXPECT_NEAR(knob->getWidth(), knob->getHeight(), 1e-3);
    }
    frame->close();
}
