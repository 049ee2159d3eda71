// The plug-in editor's tree: where every view sits at the default size, doubled and in a wide
// window, which parameter each control edits, and the double-click default rule.
#include "editor/plugin_editor.h"
#include "editor_fixture.h"
#include "toolkit/ccontrol.h"
#include "toolkit/platform/offscreen_context.h"

#include <cmath>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using VSTGUI::CPoint;
using VSTGUI::CRect;

// The main container's children at the default size, in container pixels, and the tag of each
// control (-1 for artwork).
struct Row {
    // Shown by SCOPED_TRACE so a failing check names the view it is about.
    const char* what;
    // Container pixels at 164 x 286; the doubling test expects exactly twice each edge, within
    // 0.02.
    CRect rect;
    // The parameter ID the control edits; -1 means the view must not be a CControl, which the
    // default-size test checks.
    int32_t tag;
};
// The order is the container's child order: a row's index in this array is the index row() and
// control() look up.
const Row defaultRows[] = {
    {"panel", {0, 0, 164, 275.52}, -1},
    {"offset unit label", {0, 16.531, 164, 24.797}, -1},
    {"offset knob", {27.998, 28.654, 136.002, 136.658}, 1},
    {"fine unit label", {0, 225.926, 164, 231.437}, -1},
    {"fine dial face", {47.56, 151.536, 116.44, 220.416}, -1},
    {"fine needle", {47.56, 151.536, 116.44, 220.416}, 2},
    {"gain label", {105.983, 255.793, 141.958, 260.422}, -1},
    {"gain dial face", {105.983, 217.503, 141.958, 253.478}, -1},
    {"gain needle", {105.983, 217.503, 141.958, 253.478}, 3},
    {"bypass lamp", {36.408, 234.192, 98.4, 261.744}, 0},
    {"ornament", {16.4, 203.885, 49.2, 228.473}, -1},
};

// Relies on the frame's children being the background, the main container and the readout label,
// in that order.
class PluginEditorLayoutTest : public PluginEditorTest {
protected:
    VSTGUI::CViewContainer* container() const {
        return static_cast<VSTGUI::CViewContainer*>(editor->getFrame()->getView(1));
    }
    VSTGUI::CView* row(uint32_t index) const { return container()->getView(index); }
    // Maps a tag to its row's index, then to that child; returns nullptr when no row has the tag,
    // and callers dereference without checking.
    VSTGUI::CControl* control(int32_t tag) const {
        for (const Row& r : defaultRows)
            if (r.tag == tag)
                return dynamic_cast<VSTGUI::CControl*>(
                    row(static_cast<uint32_t>(&r - defaultRows)));
        return nullptr;
    }
    // A click at the centre of the control of `tag` (window pixels), down and up.
    void click(int32_t tag, uint32_t clickCount, VSTGUI::MouseButton button) {
        CRect r = control(tag)->getViewSize();
        // Mouse events go to the frame, so container coordinates are shifted into frame pixels;
        // for the gain needle (tag 3) at the default size the centre is about 123.97, 235.49 +
        // 5.24 = 240.73.
        r.offset(container()->getViewSize().left, container()->getViewSize().top);
        const CPoint centre = r.getCenter();
        VSTGUI::MouseDownEvent down(centre, button);
        down.clickCount = clickCount;
        // Down then up makes one complete click; clickCount on the down event alone decides single
        // or double.
        platform->frames()[0]->sendEvent(down);
        VSTGUI::MouseUpEvent up(centre, button);
        platform->frames()[0]->sendEvent(up);
    }
};

// Edges are checked one by one so a failure names the edge that is off.
void expectNear(const CRect& actual, const CRect& expected, double tolerance) {
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

TEST_F(PluginEditorLayoutTest, DefaultSizePlacesEveryViewAsTheLayoutSays) {
    open();
    EXPECT_EQ(frameSize(editor), CPoint(164, 286));
    VSTGUI::CFrame* frame = editor->getFrame();
    ASSERT_EQ(frame->getNbViews(), 3u);
    expectNear(frame->getView(0)->getViewSize(), CRect(0, 0, 164, 286), 1e-9);
    // Above the panel, the readout's label spans the window and takes no mouse.
    expectNear(frame->getView(2)->getViewSize(), CRect(0, 0, 164, 286), 1e-9);
    EXPECT_FALSE(frame->getView(2)->getMouseEnabled());
    // 5.24 + 275.52 = 280.76: the panel's height plus equal margins above and below fill 286, and
    // 275.52 / 164 = 1.68 is the panel's aspect.
    expectNear(container()->getViewSize(), CRect(0, 5.24, 164, 280.76), 0.01);
    ASSERT_EQ(container()->getNbViews(), std::size(defaultRows));
    for (const Row& r : defaultRows) {
        SCOPED_TRACE(r.what);
        VSTGUI::CView* view = row(static_cast<uint32_t>(&r - defaultRows));
        expectNear(view->getViewSize(), r.rect, 0.01);
        auto* asControl = dynamic_cast<VSTGUI::CControl*>(view);
        EXPECT_EQ(asControl != nullptr, r.tag >= 0);
        if (asControl) {
            EXPECT_EQ(asControl->getTag(), r.tag);
            EXPECT_EQ(asControl->getListener(), static_cast<VSTGUI::IControlListener*>(controller));
        }
    }
    // The offset knob in frame pixels: 108 x 108 at 28, 33.9.
    CRect knob = row(2)->getViewSize();
    knob.offset(0, container()->getViewSize().top);
    expectNear(knob, CRect(28, 33.894, 136, 141.898), 0.01);
    // Starts at 99 so the check below shows findParameter wrote the ID; 82, 87 lies inside the
    // knob's frame rectangle, 28..136 by 33.9..141.9.
    Vst::ParamID id = 99;
    EXPECT_EQ(editor->findParameter(82, 87, id), kResultTrue);
    EXPECT_EQ(id, 1u);
}

TEST_F(PluginEditorLayoutTest, DoublingTheWindowDoublesEveryRectangle) {
    open({328, 572});
    EXPECT_EQ(frameSize(editor), CPoint(328, 572));
    // Twice the default: 2 x 5.24 = 10.48 and 2 x 280.76 = 561.52; the tolerance doubles with the
    // scale.
    expectNear(container()->getViewSize(), CRect(0, 10.48, 328, 561.52), 0.02);
    for (const Row& r : defaultRows) {
        SCOPED_TRACE(r.what);
        const CRect& d = r.rect;
        expectNear(row(static_cast<uint32_t>(&r - defaultRows))->getViewSize(),
                   CRect(2 * d.left, 2 * d.top, 2 * d.right, 2 * d.bottom), 0.02);
    }
    // The knobs' needles turn about their dials' centres.
    EXPECT_EQ(row(5)->getViewSize(), row(4)->getViewSize());
    EXPECT_EQ(row(8)->getViewSize(), row(7)->getViewSize());
}

TEST_F(PluginEditorLayoutTest, AWideWindowCentresThePanelBetweenBackgroundBands) {
    open({600, 286});
    expectNear(editor->getFrame()->getView(0)->getViewSize(), CRect(0, 0, 600, 286), 1e-9);
    // The panel keeps its 1.68 aspect at full height: 286 / 1.68 = 170.24 wide, so it starts at
    // (600 - 170.24) / 2 = 214.88.
    const double width = 286 / 1.68;
    expectNear(container()->getViewSize(), CRect((600 - width) / 2, 0, (600 + width) / 2, 286),
               0.01);
}

TEST_F(PluginEditorLayoutTest, ALeftDoubleClickReturnsAControlToItsDefault) {
    struct Case {
        uint32_t clickCount;
        VSTGUI::MouseButton button;
        bool resets;
    };
    // Only a left double-click resets; a single click, a zero click count and a middle
    // double-click must all leave 0.3.
    const Case cases[] = {
        {2, VSTGUI::MouseButton::Left, true},
        {1, VSTGUI::MouseButton::Left, false},
        {0, VSTGUI::MouseButton::Left, false},
        {2, VSTGUI::MouseButton::Middle, false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickCount);
        // Set before every case so each starts away from parameter 3's default of 1.0.
        controller->setParamNormalized(3, 0.3);
        handler.calls.clear();
        click(3, c.clickCount, c.button);
        const double expected = c.resets ? 1.0 : 0.3;
        EXPECT_NEAR(control(3)->getValue(), expected, 1e-6);
        EXPECT_NEAR(controller->getParamNormalized(3), expected, 1e-6);
        if (c.resets) {
            // Only the first and last calls are pinned; the perform may have other calls around
            // it.
            ASSERT_FALSE(handler.calls.empty());
            EXPECT_EQ(handler.calls.front(), "begin 3");
            EXPECT_NE(std::find(handler.calls.begin(), handler.calls.end(), "perform 3 1.000000"),
                      handler.calls.end());
            EXPECT_EQ(handler.calls.back(), "end 3");
        }
    }
    // Every control got its parameter's default from the controller.
    EXPECT_FLOAT_EQ(control(0)->getDefaultValue(), 0.f);
    EXPECT_FLOAT_EQ(control(1)->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ(control(2)->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ(control(3)->getDefaultValue(), 1.f);
}

TEST_F(PluginEditorLayoutTest, AClickOnTheLampTogglesBypass) {
    open();
    handler.calls.clear();
    // The bypass lamp starts at its default 0; each single left click flips it, so exact 1 then 0
    // is expected.
    click(0, 1, VSTGUI::MouseButton::Left);
    EXPECT_EQ(controller->getParamNormalized(0), 1.0);
    click(0, 1, VSTGUI::MouseButton::Left);
    EXPECT_EQ(controller->getParamNormalized(0), 0.0);
}

// Host changes repaint only what they ask for, and what that paints is the picture a whole new
// paint gives: at the default size (documents drawn directly) and on a 4K screen (kept
// pictures, turned layers). A change of Offset repaints less than the knob's rectangle.
TEST_F(PluginEditorLayoutTest, HostChangesRepaintWhatAWholePaintWouldShow) {
    // One size at the default and one at 2160 high, where 1286 is about 2160 / 1.68.
    for (const CPoint size : {CPoint(164, 286), CPoint(1286, 2160)}) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        open(size);
        VSTGUI::CFrame* frame = editor->getFrame();
        auto* window = platform->frames().back();
        const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
        const CRect whole(0, 0, size.x, size.y);
        auto shown = VSTGUI::createOffscreenContext(width, height);
        // Skipping ends the whole test, including any size not yet tried; the open editor is
        // closed by TearDown.
        if (!shown)
            GTEST_SKIP() << "no offscreen drawing without the platform's display";
        // A whole paint first, then cleared invalid rectangles, so only what each change
        // invalidates is counted and drawn.
        frame->drawRect(shown->getDrawContext(), whole);
        window->clearInvalidRects();
        const struct {
            Vst::ParamID id;
            double value;
        } changes[] = {{1, 0.9}, {2, 0.2}, {3, 0.7}, {1, 0.1}, {1, 0.12}};
        for (const auto& change : changes) {
            controller->setParamNormalized(change.id, change.value);
            double area = 0;
            // Repaints just the invalidated rectangles into the picture already shown, summing
            // their area.
            for (const CRect& r : window->invalidRects()) {
                frame->drawRect(shown->getDrawContext(), r);
                area += r.getWidth() * r.getHeight();
            }
            window->clearInvalidRects();
            if (change.id == 1) {
                const CRect knob = control(1)->getViewSize();
                EXPECT_GT(area, 0);
                // At the default size the knob is 108 x 108 = 11664, so an Offset change must
                // invalidate under 9331.2 square pixels.
                EXPECT_LT(area, 0.8 * knob.getWidth() * knob.getHeight());
            }
        }
        auto fresh = VSTGUI::createOffscreenContext(width, height);
        frame->drawRect(fresh->getDrawContext(), whole);
        // Pixel-exact: the partly repainted picture must match a fresh whole paint.
        EXPECT_TRUE(shown->readPixels() == fresh->readPixels());
        // Closed before the next size opens its own editor; TearDown's close then finds none and
        // returns.
        close();
    }
}

} // namespace
} // namespace tovrin::testing
