/*
 * Tests CKnobBase's drag, wheel, key, default-value and removal handling in a real frame on the
 * headless platform. Events pass through the headless window by deliver, and the listener and the
 * editor write into one shared log, so the nesting order of begin, value and end calls can be
 * compared as strings. Time only moves through advanceTime, which drives the timer that ends a
 * wheel gesture. The last test checks the angle and range geometry on a knob with no frame.
 */
#include "toolkit/cknobbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testviews.h"
#include "toolkit/knobmode.h"
#include "toolkit/platform/headless/headlessplatform.h"

using namespace VSTGUI;
using namespace toolkit_test;

namespace {

// Only its address is used, as the parent handle passed to CFrame::open.
int parentWindow;

class TestKnob : public CKnobBase {
public:
    TestKnob(const CRect& size, IControlListener* listener, int32_t tag)
        : CKnobBase(size, listener, tag) {}
    // Draws nothing but clears the dirty flag, so each repaint leaves the knob clean.
    void draw(CDrawContext*) override { setDirty(false); }
};

class Listener : public IControlListener {
public:
    explicit Listener(std::vector<std::string>& log) : log(log) {}
    void valueChanged(CControl* c) override {
        char text[32];
        // Three decimals make entries such as "value 0.450" comparable as strings and round away
        // float noise.
        std::snprintf(text, sizeof text, "value %.3f", c->getValue());
        log.push_back(text);
    }
    void controlBeginEdit(CControl*) override { log.push_back("listener.begin"); }
    void controlEndEdit(CControl*) override { log.push_back("listener.end"); }
    std::vector<std::string>& log;
};

// A linear-mode editor, an open 200 x 200 frame and a 40 x 40 knob at (50, 50) with value
// 0.25; events go through the headless window.
struct KnobTest : ::testing::Test {
    // The mode is set before any event. The window is looked up after open because open is what
    // adds it to the platform's frame list. The log is cleared last so setup calls never appear in
    // it.
    KnobTest() {
        editor.knobMode = kLinearMode;
        frame->addView(knob);
        frame->open(&parentWindow);
        window = platform->frames().back();
        knob->setValue(0.25f);
        knob->invalid();
        log.clear();
    }
    ~KnobTest() override {
        frame->close();
        // DefaultValueRule replaces the static rule, so restoring it here keeps the change from
        // leaking into later tests.
        CControl::CheckDefaultValueEventFunc = savedRule;
    }
    // Returns whether the event was taken. Tests treat false as "not handled".
    template <typename E> bool send(E&& event) { return deliver(window, event); }
    bool down(CPoint p, Modifiers m = {}, uint32_t clicks = 1,
              MouseButton button = MouseButton::Left) {
        MouseDownEvent e(p, button);
        e.modifiers = m;
        e.clickCount = clicks;
        return send(e);
    }
    void move(CPoint p, Modifiers m = {}) {
        MouseMoveEvent e(p, MouseButton::Left);
        e.modifiers = m;
        send(e);
    }
    void up(CPoint p) { send(MouseUpEvent(p, MouseButton::Left)); }
    // Every wheel event lands at (60, 60), inside the knob's 50–90 square.
    bool wheel(double delta, Modifiers m = {}) {
        MouseWheelEvent e;
        e.mousePosition = {60, 60};
        e.deltaY = delta;
        e.modifiers = m;
        return send(e);
    }
    bool key(VirtualKey virt, Modifiers m = {}) { return send(keyDown(virt, m)); }

    // The platform is declared first, so it is built before the frame and window members that
    // depend on it.
    ScopedHeadlessPlatform platform;
    std::vector<std::string> log;
    TestEditor editor{&log};
    Listener listener{log};
    CFrame* frame = new CFrame(CRect(0, 0, 200, 200), &editor);
    TestKnob* knob = new TestKnob(CRect(50, 50, 90, 90), &listener, 3);
    HeadlessFrame* window = nullptr;
    // Captured when the fixture is built and put back in the destructor.
    CControl::CheckDefaultValueEventFuncT savedRule = CControl::CheckDefaultValueEventFunc;
};

const Modifiers kShiftKey(ModifierKey::Shift);

} // namespace

// The knob range is 200 px, so 100 px of travel is half the value range. Shift multiplies the
// range by the zoom factor 1.5, giving 300 px. The value is always the down value plus travel over
// range, clamped: 300 px up gives 1.75, clamped to 1. Dragging back to 150 px up gives exactly
// 1.0, and to 100 px up gives 0.75 again. With Shift added mid-drag, 30 px unshifted gives 0.4,
// and 60 more px shifted adds 60/300 = 0.2, giving 0.6.
TEST_F(KnobTest, LinearDragIsAbsoluteFromTheFirstPointOverBothAxes) {
    struct Step {
        CPoint to;
        Modifiers modifiers;
        float value;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const CPoint start(70, 70);
    const Case cases[] = {
        {"100 px up is half the range", {{{70, -30}, {}, 0.75f}}},
        {"with Shift 150 px", {{{70, -5}, kShiftKey, 0.5f}, {{70, -80}, kShiftKey, 0.75f}}},
        {"right counts as up", {{{170, 70}, {}, 0.75f}}},
        {"the axes add", {{{120, 20}, {}, 0.75f}}},
        {"down lowers and clamps", {{{70, 100}, {}, 0.1f}, {{70, 200}, {}, 0.f}}},
        {"overshoot must be dragged back",
         {{{70, -230}, {}, 1.f}, {{70, -80}, {}, 1.f}, {{70, -30}, {}, 0.75f}}},
        {"Shift mid-drag continues from the current value",
         {{{70, 40}, {}, 0.4f}, {{70, 40}, kShiftKey, 0.4f}, {{70, -20}, kShiftKey, 0.6f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        knob->setValue(0.25f);
        // The down carries the first step's modifiers, so Shift cases start in fine mode.
        const Modifiers first = c.steps.front().modifiers;
        ASSERT_TRUE(down(start, first));
        for (const Step& step : c.steps) {
            move(step.to, step.modifiers);
            EXPECT_NEAR(step.value, knob->getValue(), 1e-5);
        }
        up(c.steps.back().to);
        EXPECT_FALSE(knob->isEditing());
    }
}

TEST_F(KnobTest, DragGestureReachesListenerAndEditorInOrder) {
    down({70, 70});
    move({70, 30});
    move({70, 30}); // same point: nothing
    move({70, 10});
    up({70, 10});
    // 40 px up gives 0.45 and 60 px up gives 0.55. The listener's begin wraps the editor's begin,
    // and the ends close in reverse order.
    EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 3", "value 0.450",
                                        "value 0.550", "editor.end 3", "listener.end"}),
              log);

    // A click without movement is a gesture without values.
    log.clear();
    down({70, 70});
    up({70, 70});
    EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 3", "editor.end 3",
                                        "listener.end"}),
              log);
}

TEST_F(KnobTest, OnlyAPlainLeftButtonDrags) {
    // A right button, or left and right together, is refused, and no gesture starts.
    EXPECT_FALSE(down({70, 70}, {}, 1, MouseButton::Right));
    MouseDownEvent both({70, 70}, MouseButton::Left);
    both.buttonState.add(MouseButton::Right);
    EXPECT_FALSE(send(both));
    EXPECT_TRUE(log.empty());
}

TEST_F(KnobTest, AltSwapsLinearAndCircularModes) {
    // Circular: the value follows the angle around the centre (70, 70); the travel runs
    // clockwise from the lower left, so the top is the middle and the right is 5/6.
    const Modifiers alt(ModifierKey::Alt);
    // The start angle 3π/4 is the lower left. The top is 135° into the 270° travel, which is 0.5.
    // The right is 225° in, which is 5/6.
    down({70, 50}, alt);
    EXPECT_NEAR(0.5f, knob->getValue(), 1e-5);
    move({90, 70}, alt);
    EXPECT_NEAR(5.f / 6, knob->getValue(), 1e-5);
    move({70, 90}, alt); // into the gap at the bottom, coming from the high end
    EXPECT_FLOAT_EQ(1.f, knob->getValue());
    move({50, 71}, alt); // across the gap: stays at the end it left
    EXPECT_FLOAT_EQ(1.f, knob->getValue());
    up({50, 71});

    // With a circular editor, Alt gives the linear drag.
    editor.knobMode = kCircularMode;
    knob->setValue(0.25f);
    // The Alt drag measures from the down point like any linear drag: 100 px up from 0.25 gives
    // 0.75.
    down({70, 70}, Modifiers(ModifierKey::Alt));
    move({70, -30}, Modifiers(ModifierKey::Alt));
    EXPECT_NEAR(0.75f, knob->getValue(), 1e-5);
    up({70, -30});
}

// Each wheel step moves the value by 0.1, or 0.01 with Shift: 0.25 → 0.35 → 0.45 → 0.44. The
// gesture ends 500 ms after the last wheel event, so the check at 499 ms still finds it open and
// one more millisecond closes it.
TEST_F(KnobTest, WheelBurstIsOneGesture) {
    EXPECT_TRUE(wheel(1));
    platform->advanceTime(100);
    wheel(1);
    platform->advanceTime(499);
    wheel(-1, kShiftKey);
    EXPECT_NEAR(0.44f, knob->getValue(), 1e-5);
    platform->advanceTime(499);
    EXPECT_TRUE(knob->isEditing());
    platform->advanceTime(1);
    EXPECT_FALSE(knob->isEditing());
    EXPECT_EQ(
        (std::vector<std::string>{"listener.begin", "editor.begin 3", "value 0.350", "value 0.450",
                                  "value 0.440", "editor.end 3", "listener.end"}),
        log);

    // At the end of the range the wheel changes nothing but is still taken.
    knob->setValue(1);
    log.clear();
    // The wheel is taken even when clamped. It still opens and closes an empty gesture, and its
    // timer is stopped afterwards.
    EXPECT_TRUE(wheel(3));
    platform->advanceTime(600);
    EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 3", "editor.end 3",
                                        "listener.end"}),
              log);
    EXPECT_EQ(0u, platform->runningTimers());
}

TEST_F(KnobTest, MouseDownEndsAWheelGesture) {
    wheel(1);
    down({70, 70});
    up({70, 70});
    // The mouse down closes the open wheel gesture before the click opens its own.
    EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 3", "value 0.350",
                                        "editor.end 3", "listener.end", "listener.begin",
                                        "editor.begin 3", "editor.end 3", "listener.end"}),
              log);
}

TEST_F(KnobTest, ArrowKeysStepTheFocusedKnob) {
    // The knob does not ask for focus and takes no keys without it, but the frame can still give
    // it focus.
    EXPECT_FALSE(knob->wantsFocus());
    EXPECT_FALSE(key(VirtualKey::Up)); // no focus: no keys
    frame->setFocusView(knob);
    struct Case {
        VirtualKey virt;
        Modifiers modifiers;
        float value;
    };
    // Up and Right add 0.1, Down and Left subtract it, Shift makes the step 0.01, and Home leaves
    // the value alone.
    const Case cases[] = {
        {VirtualKey::Up, {}, 0.35f},          {VirtualKey::Right, {}, 0.45f},
        {VirtualKey::Down, kShiftKey, 0.44f}, {VirtualKey::Left, {}, 0.34f},
        {VirtualKey::Home, {}, 0.34f},
    };
    for (const Case& c : cases) {
        key(c.virt, c.modifiers);
        EXPECT_NEAR(c.value, knob->getValue(), 1e-5);
    }
    log.clear();
    knob->setValue(0);
    // At 0 a Down key is taken but changes nothing, so no gesture is logged. Up then makes a
    // one-key gesture.
    EXPECT_TRUE(key(VirtualKey::Down)); // no change: taken, but no gesture
    EXPECT_TRUE(log.empty());
    key(VirtualKey::Up);
    EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 3", "value 0.100",
                                        "editor.end 3", "listener.end"}),
              log);
}

TEST_F(KnobTest, EscapeOrACancelRestoresTheValueAtTheDown) {
    frame->setFocusView(knob);
    down({70, 70});
    move({70, 20});
    EXPECT_TRUE(key(VirtualKey::Escape));
    EXPECT_FLOAT_EQ(0.25f, knob->getValue());
    EXPECT_FALSE(knob->isEditing());

    // A new down while a drag is captured cancels the old capture first.
    knob->setValue(0.5f); // set by the host, not drawn yet
    down({70, 70});
    move({70, 20});
    MouseCancelEvent cancel;
    EXPECT_TRUE(send(cancel));
    // The cancel restores the value present at this down, 0.5, not the 0.25 from the earlier
    // gesture.
    EXPECT_FLOAT_EQ(0.5f, knob->getValue());
    EXPECT_FALSE(knob->isEditing());
}

TEST_F(KnobTest, ValueChangesRepaintOnceAndHostChangesAtIdle) {
    window->clearInvalidRects();
    down({70, 70});
    move({70, 30});
    // The drag changes the value, and the knob's bounds are invalidated once.
    EXPECT_EQ((std::vector<CRect>{CRect(50, 50, 90, 90)}), window->invalidRects());
    up({70, 30});
    EXPECT_EQ(1u, window->invalidRects().size());

    window->clearInvalidRects();
    // A host change only marks the knob. The repaint is requested at idle, and two idles still
    // give one rect.
    knob->setValue(0.9f); // the host's change
    EXPECT_TRUE(window->invalidRects().empty());
    frame->idle();
    frame->idle();
    EXPECT_EQ((std::vector<CRect>{CRect(50, 50, 90, 90)}), window->invalidRects());
}

TEST_F(KnobTest, DefaultValueRule) {
    struct Case {
        const char* what;
        MouseButton button;
        Modifiers modifiers;
        uint32_t clicks;
        bool resets;
    };
    const Modifiers control(ModifierKey::Control);
    // The default value is 0.5. A left Control click resets to it, Super may be added, Shift
    // blocks it, and the right button and a plain double click do not reset.
    const Case standard[] = {
        {"Control click", MouseButton::Left, control, 1, true},
        {"with Super too", MouseButton::Left, Modifiers(control).add(ModifierKey::Super), 1, true},
        {"with Shift too", MouseButton::Left, Modifiers(control).add(ModifierKey::Shift), 1, false},
        {"right button", MouseButton::Right, control, 1, false},
        {"plain double click", MouseButton::Left, {}, 2, false},
    };
    const auto run = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        knob->setValue(0.25f);
        log.clear();
        down({70, 70}, c.modifiers, c.clicks, c.button);
        if (c.resets) {
            EXPECT_FLOAT_EQ(0.5f, knob->getValue());
            EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 3", "value 0.500",
                                                "editor.end 3", "listener.end"}),
                      log);
            // A reset is a complete gesture within the down itself, so the knob does not capture
            // the mouse.
            EXPECT_EQ(nullptr, frame->getMouseDownView()); // no capture
        } else {
            EXPECT_FLOAT_EQ(0.25f, knob->getValue());
        }
        up({70, 70});
    };
    for (const Case& c : standard)
        run(c);

    // The editor's rule: a left double click.
    CControl::CheckDefaultValueEventFunc = [](CControl*, MouseDownEvent& e) {
        return e.buttonState.isLeft() && e.clickCount == 2;
    };
    run({"double click", MouseButton::Left, {}, 2, true});
    run({"single click", MouseButton::Left, {}, 1, false});

    // Already at the default: the click is taken without a gesture.
    knob->setValue(0.5f);
    log.clear();
    EXPECT_TRUE(down({70, 70}, {}, 2));
    EXPECT_TRUE(log.empty());
}

TEST_F(KnobTest, RemovalEndsOpenGesturesAndSilencesTheWheelTimer) {
    wheel(1);
    // A down outside the knob does not close the knob's wheel gesture.
    down({10, 10}); // elsewhere: the knob keeps its wheel gesture
    log.clear();
    // remember keeps the knob alive after removeView, so its timer can be checked. forget drops
    // that reference again.
    knob->remember();
    frame->removeView(knob);
    // Removal closes the open gesture: editor end first, then listener end.
    EXPECT_EQ((std::vector<std::string>{"editor.end 3", "listener.end"}), log);
    platform->advanceTime(1000);
    // The wheel timer adds nothing after the removal.
    EXPECT_EQ(2u, log.size());
    knob->forget();
    EXPECT_EQ(0u, platform->runningTimers());
}

TEST(KnobGeometry, ValueAndPointAreInverse) {
    struct Knob : CKnobBase {
        Knob() : CKnobBase(CRect(10, 10, 50, 50), nullptr, 0) {}
        void draw(CDrawContext*) override {}
    };
    constexpr double pi = 3.14159265358979323846;
    auto knob = makeOwned<Knob>();
    EXPECT_FLOAT_EQ(static_cast<float>(3 * pi / 4), knob->getStartAngle());
    EXPECT_FLOAT_EQ(static_cast<float>(3 * pi / 2), knob->getRangeAngle());
    // 200 px times the zoom factor 1.5 gives the 300 px fine range used by Shift drags.
    EXPECT_FLOAT_EQ(1.5f, knob->getZoomFactor());
    EXPECT_FLOAT_EQ(200.f, knob->getKnobRange());
    for (float v : {0.f, 0.2f, 0.5f, 0.8f, 1.f}) {
        knob->setValue(v);
        CPoint p;
        knob->valueToPoint(p);
        // valueFromPoint must recover each value that valueToPoint produced.
        EXPECT_NEAR(v, knob->valueFromPoint(p), 1e-5);
    }
    CPoint p;
    knob->setValue(0.5f);
    knob->valueToPoint(p); // straight up from the centre
    // The point is in the knob's own coordinates: the 40 × 40 knob has its centre at (20, 20), and
    // value 0.5 sits straight above it on the top edge.
    EXPECT_NEAR(20, p.x, 1e-5);
    EXPECT_NEAR(0, p.y, 1e-5);
}
