// The value readout in the plug-in editor on the display-less platform, whose clock the tests
// move: what brings the label up and what does not, where it sits, how it fades, and that the
// picture after the fade is the resting picture to the byte.
#include "editor/plugin_editor.h"
#include "editor/value_readout.h"
#include "editor_fixture.h"
#include "toolkit/ccontrol.h"
#include "toolkit/events.h"
#include "toolkit/platform/offscreen_context.h"
#include "views/readout_label.h"

#include <cstdlib>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using VSTGUI::CPoint;
using VSTGUI::CRect;
using VSTGUI::MouseButton;

constexpr int32_t bypassTag = 0, offsetTag = 1, fineTag = 2, gainTag = 3;

class ReadoutTest : public PluginEditorTest {
protected:
    void open(CPoint size = {164, 286}) {
        PluginEditorTest::open(size);
        width = static_cast<int>(size.x);
        height = static_cast<int>(size.y);
    }
    VSTGUI::CFrame* frame() const { return editor->getFrame(); }
    VSTGUI::HeadlessFrame* windowOf() const { return platform->frames().back(); }
    ReadoutLabel* label() const { return static_cast<ReadoutLabel*>(frame()->getView(2)); }
    VSTGUI::CControl* control(int32_t tag) const {
        auto* main = static_cast<VSTGUI::CViewContainer*>(frame()->getView(1));
        for (uint32_t i = 0; i < main->getNbViews(); ++i)
            if (auto* c = dynamic_cast<VSTGUI::CControl*>(main->getView(i)); c && c->getTag() == tag)
                return c;
        return nullptr;
    }
    // The control's rectangle in window pixels.
    CRect placeOf(int32_t tag) const {
        CRect r = control(tag)->getViewSize();
        r.offset(frame()->getView(1)->getViewSize().left, frame()->getView(1)->getViewSize().top);
        return r;
    }
    void send(VSTGUI::Event& event) {
        windowOf()->sendEvent(event);
        paint();
    }
    void moveTo(CPoint where, bool leftHeld = false) {
        VSTGUI::MouseMoveEvent move(where, leftHeld ? VSTGUI::MouseEventButtonState(MouseButton::Left)
                                                    : VSTGUI::MouseEventButtonState());
        send(move);
    }
    // A drag of the control of `tag` from its centre `pixels` upwards.
    void drag(int32_t tag, int pixels) {
        const CPoint centre = placeOf(tag).getCenter();
        moveTo(centre);
        VSTGUI::MouseDownEvent down(centre, MouseButton::Left);
        send(down);
        for (int step = 1; step <= pixels; step += 4)
            moveTo(CPoint(centre.x, centre.y - step), true);
        VSTGUI::MouseUpEvent up(CPoint(centre.x, centre.y - pixels), MouseButton::Left);
        send(up);
    }
    // Moves the clock on in ticks, painting what the editor asks to repaint after each.
    void wait(uint64_t ms) {
        for (uint64_t passed = 0; passed < ms; passed += 10) {
            platform->advanceTime(10);
            paint();
        }
    }
    // The window's picture as a window keeps it: painted where asked, never cleared.
    void paint() {
        if (!shown)
            return;
        for (const CRect& r : windowOf()->invalidRects())
            frame()->drawRect(shown->getDrawContext(), r);
        windowOf()->clearInvalidRects();
    }
    // False when the platform cannot draw offscreen (Direct2D without a display).
    bool startPicture() {
        shown = VSTGUI::createOffscreenContext(width, height);
        if (!shown)
            return false;
        frame()->drawRect(shown->getDrawContext(), CRect(0, 0, width, height));
        windowOf()->clearInvalidRects();
        return true;
    }
    std::vector<uint8_t> freshPicture() {
        auto fresh = VSTGUI::createOffscreenContext(width, height);
        frame()->drawRect(fresh->getDrawContext(), CRect(0, 0, width, height));
        return fresh->readPixels();
    }
    std::string shownText() const {
        std::string joined;
        for (const std::string& line : label()->getLines())
            joined += (joined.empty() ? "" : " | ") + line;
        return label()->isShowing() ? joined : "";
    }

    int width = 0, height = 0;
    std::unique_ptr<VSTGUI::OffscreenContext> shown;
};

TEST_F(ReadoutTest, ADragShowsTheValueBelowTheKnobAndItFadesAboutASecondAfter) {
    open();
    const size_t timersAtRest = platform->runningTimers();
    drag(offsetTag, 40);
    ASSERT_TRUE(label()->isShowing());
    EXPECT_EQ(editor->getReadout().shownFor(), control(offsetTag));
    // No rate from the processor yet: milliseconds alone.
    const double offsetMs = 20 * controller->getParamNormalized(offsetTag) - 10;
    char expected[32];
    std::snprintf(expected, sizeof expected, "+%.3f ms", offsetMs);
    EXPECT_EQ(shownText(), expected);
    const CRect box = label()->getBox();
    const CRect knob = placeOf(offsetTag);
    EXPECT_GE(box.top, knob.bottom);
    EXPECT_NEAR(box.getCenter().x, knob.getCenter().x, 1);
    // The pointer leaves; the label holds a while, then fades out.
    moveTo(CPoint(2, 2));
    wait(600);
    EXPECT_EQ(label()->getOpacity(), 1.f);
    wait(250);
    EXPECT_GT(label()->getOpacity(), 0.f);
    EXPECT_LT(label()->getOpacity(), 1.f);
    wait(200);
    EXPECT_FALSE(label()->isShowing());
    EXPECT_EQ(platform->runningTimers(), timersAtRest);
}

TEST_F(ReadoutTest, HostChangesNeverBringItUpButUpdateAShownLabel) {
    open();
    controller->setParamNormalized(offsetTag, 0.9);
    controller->setParamNormalized(bypassTag, 1.0);
    wait(1000);
    EXPECT_FALSE(label()->isShowing());
    // The pointer rests over Gain: its label shows after the rest, not before.
    moveTo(placeOf(gainTag).getCenter());
    wait(350);
    EXPECT_FALSE(label()->isShowing());
    wait(100);
    EXPECT_EQ(shownText(), "+1.00 (normal)");
    // Automation while it shows is followed; the label stays inside the window above the dial.
    controller->setParamNormalized(gainTag, 0.25);
    wait(50);
    EXPECT_EQ(shownText(), "\xe2\x88\x92" "0.50 (inverted)");
    EXPECT_LE(label()->getBox().bottom, placeOf(gainTag).top);
    moveTo(CPoint(2, 2));
    wait(1100);
    EXPECT_FALSE(label()->isShowing());
}

TEST_F(ReadoutTest, TheWheelAndAClickShowIt) {
    open();
    VSTGUI::MouseWheelEvent wheel;
    wheel.mousePosition = placeOf(fineTag).getCenter();
    wheel.deltaY = 1;
    send(wheel);
    EXPECT_EQ(editor->getReadout().shownFor(), control(fineTag));
    EXPECT_EQ(shownText(), "+0.200 ms");
    moveTo(CPoint(2, 2));
    wait(1600); // the wheel's gesture ends after half a second, the label a second later
    EXPECT_FALSE(label()->isShowing());

    const CPoint lamp = placeOf(bypassTag).getCenter();
    VSTGUI::MouseDownEvent down(lamp, MouseButton::Left);
    send(down);
    VSTGUI::MouseUpEvent up(lamp, MouseButton::Left);
    send(up);
    EXPECT_EQ(shownText(), "Bypass on");
}

TEST_F(ReadoutTest, TheLabelStaysInsideTheWindowAtEverySize) {
    for (const CPoint size : {CPoint(82, 143), CPoint(164, 286), CPoint(600, 286),
                              CPoint(164, 900), CPoint(1286, 2160)}) {
        open(size);
        for (int32_t tag : {bypassTag, offsetTag, fineTag, gainTag}) {
            SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y << ", tag " << tag);
            controller->setParamNormalized(fineTag, 0.0);
            control(tag)->beginEdit();
            const CRect box = label()->getBox();
            EXPECT_FALSE(box.isEmpty());
            EXPECT_GE(box.left, 0);
            EXPECT_GE(box.top, 0);
            EXPECT_LE(box.right, size.x);
            EXPECT_LE(box.bottom, size.y);
            control(tag)->endEdit();
        }
        close();
    }
}

// The largest difference of one channel between two pictures of the same size.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

TEST_F(ReadoutTest, AfterTheFadeTheEditorDrawsTheRestingPictureToTheByte) {
    for (const CPoint size : {CPoint(164, 286), CPoint(1286, 2160)}) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        // The same hands twice: with the readout, and with it switched off. Knobs keep what
        // lies beneath them on the way (drags, the host's changes); the labels overlap them.
        std::vector<uint8_t> picture[2];
        for (const bool withReadout : {true, false}) {
            for (Vst::ParamID id = 0; id < 4; ++id)
                controller->setParamNormalized(id, id == 3 ? 1.0 : id == 0 ? 0.0 : 0.5);
            open(size);
            if (!withReadout)
                editor->getReadout().detach();
            if (!startPicture())
                GTEST_SKIP() << "no offscreen drawing without the platform's display";
            drag(offsetTag, 60);
            EXPECT_EQ(label()->isShowing(), withReadout);
            EXPECT_TRUE(shown->readPixels() == freshPicture()) << "a whole paint is the same";
            moveTo(placeOf(fineTag).getCenter());
            wait(500);
            controller->setParamNormalized(fineTag, 0.8); // the host turns the knob beneath
            paint();
            drag(fineTag, 20);
            controller->setParamNormalized(offsetTag, 0.3);
            paint();
            moveTo(CPoint(1, 1));
            wait(1100);
            ASSERT_FALSE(label()->isShowing());
            picture[withReadout] = freshPicture();
            // What the window shows differs from a whole paint only by the rounding of
            // partial repaints, nowhere by a label's remains.
            EXPECT_LE(largestDifference(shown->readPixels(), picture[withReadout]), 8);
            close();
        }
        EXPECT_TRUE(picture[0] == picture[1]);
    }
}

TEST(ReadoutFont, GrowsWithTheContentScaleAndLessThanTheWindow) {
    const struct {
        double panelWidth, contentScale, size;
    } rows[] = {
        {164, 1, 13},     // digits 9.5 pixels high (toolkit's text test)
        {328, 2, 26},     // the same window on a screen of twice the density
        {328, 1, 18.385}, // a window twice as wide
        {1286, 1, 36.403},
        {82, 1, 9.192}, // the smallest window
    };
    for (const auto& row : rows)
        EXPECT_NEAR(ValueReadout::fontSizeFor(row.panelWidth, row.contentScale), row.size, 0.001)
            << row.panelWidth << " at " << row.contentScale;
}

TEST_F(ReadoutTest, AReadoutSwitchedOffShowsNothing) {
    ValueReadout off([](int32_t) { return std::vector<std::string>{"x"}; }, false);
    open();
    off.attach(frame(), label());
    off.follow(control(offsetTag));
    off.controlBeginEdit(control(offsetTag));
    off.onMouseEntered(control(offsetTag), frame());
    wait(500);
    EXPECT_EQ(off.shownFor(), nullptr);
    EXPECT_FALSE(label()->isShowing());
    off.detach();
}

} // namespace
} // namespace tovrin::testing
