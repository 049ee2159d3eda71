/*
 * Tests COnOffButton in a frame on the headless platform: clicks that toggle on release, key
 * toggling, the default value, cancel and removal. The listener and the editor log into one shared
 * list, so each gesture's begin, value and end order can be compared as strings.
 */
#include "toolkit/conoffbutton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testviews.h"
#include "toolkit/platform/headless/headlessplatform.h"

using namespace VSTGUI;
using namespace toolkit_test;

namespace {

int parentWindow;

class Listener : public IControlListener {
public:
    explicit Listener(std::vector<std::string>& log) : log(log) {}
    void valueChanged(CControl* c) override {
        // Casting to int logs the button's two values as "value 0" and "value 1".
        log.push_back("value " + std::to_string(static_cast<int>(c->getValue())));
    }
    void controlBeginEdit(CControl*) override { log.push_back("listener.begin"); }
    void controlEndEdit(CControl*) override { log.push_back("listener.end"); }
    std::vector<std::string>& log;
};

// An open frame with a 20 x 20 button at (10, 10); events go through the headless window.
struct ButtonTest : ::testing::Test {
    ButtonTest() {
        frame->addView(button);
        frame->open(&parentWindow);
        window = platform->frames().back();
    }
    ~ButtonTest() override { frame->close(); }
    template <typename E> bool send(E&& event) { return deliver(window, event); }
    // Takes separate down and up points, so a test can release outside the button.
    void click(CPoint downAt, CPoint upAt) {
        send(MouseDownEvent(downAt, MouseButton::Left));
        send(MouseUpEvent(upAt, MouseButton::Left));
    }
    bool key(VirtualKey virt, Modifiers m = {}) { return send(keyDown(virt, m)); }

    ScopedHeadlessPlatform platform;
    std::vector<std::string> log;
    TestEditor editor{&log};
    Listener listener{log};
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), &editor);
    COnOffButton* button = new COnOffButton(CRect(10, 10, 30, 30), &listener, 0);
    HeadlessFrame* window = nullptr;
};

} // namespace

TEST_F(ButtonTest, ClickTogglesOnReleaseOverTheButton) {
    click({15, 15}, {20, 20});
    EXPECT_EQ(1.f, button->getValue());
    EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 0", "value 1",
                                        "editor.end 0", "listener.end"}),
              log);
    click({15, 15}, {20, 20});
    EXPECT_EQ(0.f, button->getValue());

    // Released elsewhere: the gesture ends without a change.
    log.clear();
    // (50, 50) lies outside the button's 10–30 square, so the gesture ends with no value.
    click({15, 15}, {50, 50});
    EXPECT_EQ(0.f, button->getValue());
    EXPECT_EQ((std::vector<std::string>{"listener.begin", "editor.begin 0", "editor.end 0",
                                        "listener.end"}),
              log);

    // A value between the bounds goes to the maximum.
    button->setValue(0.4f);
    // From 0.4 the toggle goes to the maximum, 1, not to 0.
    click({15, 15}, {15, 15});
    EXPECT_EQ(1.f, button->getValue());
}

TEST_F(ButtonTest, ReturnAloneTogglesTheFocusedButton) {
    // Unlike the knob, the button asks for focus, so a click on it focuses it.
    EXPECT_TRUE(button->wantsFocus());
    click({15, 15}, {15, 15}); // a click focuses it
    EXPECT_EQ(button, frame->getFocusView());
    log.clear();
    struct Case {
        VirtualKey virt;
        Modifiers modifiers;
        float value;
    };
    // The focusing click left the value at 1. Only Return with no modifiers toggles it, first to 0
    // and then back to 1. Shift+Return, Enter and Space do nothing, so the log holds exactly two
    // gestures.
    const Case cases[] = {
        {VirtualKey::Return, {}, 0.f}, {VirtualKey::Return, Modifiers(ModifierKey::Shift), 0.f},
        {VirtualKey::Enter, {}, 0.f},  {VirtualKey::Space, {}, 0.f},
        {VirtualKey::Return, {}, 1.f},
    };
    for (const Case& c : cases) {
        key(c.virt, c.modifiers);
        EXPECT_EQ(c.value, button->getValue());
    }
    EXPECT_EQ((std::vector<std::string>{
                  "listener.begin", "editor.begin 0", "value 0", "editor.end 0", "listener.end",
                  "listener.begin", "editor.begin 0", "value 1", "editor.end 0", "listener.end"}),
              log);
}

TEST_F(ButtonTest, ControlClickSetsTheDefaultValueLikeAnyControl) {
    MouseDownEvent down({15, 15}, MouseButton::Left);
    down.modifiers.add(ModifierKey::Control);
    EXPECT_TRUE(send(down));
    // The default 0.5 lies between off and on. As with the knob, the reset does not capture the
    // mouse.
    EXPECT_EQ(0.5f, button->getValue());
    EXPECT_EQ(nullptr, frame->getMouseDownView());
}

TEST_F(ButtonTest, ACancelledClickEndsTheGestureWithoutToggling) {
    send(MouseDownEvent({15, 15}, MouseButton::Left));
    MouseCancelEvent cancel;
    EXPECT_TRUE(send(cancel));
    EXPECT_FALSE(button->isEditing());
    // After the cancel the value stays at 0 and the gesture is closed.
    EXPECT_EQ(0.f, button->getValue());
}

TEST_F(ButtonTest, RemovalDuringAClickEndsTheGesture) {
    send(MouseDownEvent({15, 15}, MouseButton::Left));
    log.clear();
    frame->removeView(button);
    EXPECT_EQ((std::vector<std::string>{"editor.end 0", "listener.end"}), log);
    // Once the button is removed, no view holds the mouse, so the release is not taken.
    EXPECT_FALSE(send(MouseUpEvent({15, 15}, MouseButton::Left)));
}
