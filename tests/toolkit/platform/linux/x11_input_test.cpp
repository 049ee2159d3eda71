// Real input through a real display: XTest drives the pointer and keys into controls of a
// frame opened in an Xvfb window.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../input_scene.h"
#include "fake_input.h"
#include "host_window.h"
#include "test_run_loop.h"
#include "toolkit/platform/linux/x11_frame_config.h"
#include "toolkit/platform/linux/x11_frame_linux.h"
#include "toolkit/platform/linux/x11_input_linux.h"
#include "toolkit/vstguiinit.h"
#include "xvfb_server.h"

namespace {

using namespace VSTGUI;
using tovrin::test::FakeInput;
using tovrin::test::HostWindow;
using tovrin::test::patienceMs;
using tovrin::test::TestRunLoop;
using tovrin::test::XvfbServer;

// X core-protocol button numbers: the left button is 1, and a wheel turned up arrives as a press
// and release of button 4.
constexpr uint8_t kLeft = 1;
constexpr uint8_t kWheelUp = 4;
// X keysyms for the left Shift and Return keys, which FakeInput sends by keysym.
constexpr uint32_t kShiftKeysym = 0xffe1;
constexpr uint32_t kReturnKeysym = 0xff0d;

// Opens a fresh frame holding InputScene's controls as a child of a host window on the shared Xvfb
// display for each test. It then drives it through FakeInput, and TestRunLoop carries the
// resulting events into the frame.
class X11InputTest : public ::testing::Test {
protected:
    // The order matters. XvfbServer::shared() must succeed first, because it sets DISPLAY for the
    // host's connection. config.runLoop must hold the test loop before open(), so the frame's
    // events run when the test runs the loop. Input starts only after the host reports the frame's
    // window viewable, and the log is cleared so entries made while opening are not counted.
    void SetUp() override {
        ASSERT_NE(nullptr, XvfbServer::shared());
        VSTGUI::init(nullptr);
        host = std::make_unique<HostWindow>();
        ASSERT_TRUE(host->ok());
        input = std::make_unique<FakeInput>(host->connection());
        config.runLoop = loop;
        scene = std::make_unique<toolkit_test::InputScene>();
        frame = scene->frame;
        ASSERT_TRUE(frame->open(host->parent(), PlatformType::kX11EmbedWindowID, &config));
        window = dynamic_cast<X11::Frame*>(frame->getPlatformFrame())->window();
        ASSERT_TRUE(loop->runUntil([&] { return host->viewable(window); }, patienceMs));
        scene->log.clear();
    }
    void TearDown() override {
        // The scene, and the frame it holds, goes while the library is still initialised, before
        // VSTGUI::exit().
        scene.reset();
        VSTGUI::exit();
    }
    // Lets the frame take what the server has sent until `done` holds.
    bool waitFor(const std::function<bool()>& done) {
        // Syncs the fake input first, then runs the loop until `done` holds; the result is false
        // when patienceMs passes first.
        input->sync();
        return loop->runUntil(done, patienceMs);
    }
    void drag(CPoint from, CPoint to) {
        input->moveTo(window, static_cast<int>(from.x), static_cast<int>(from.y));
        input->press(kLeft);
        // Waits for the knob's gesture to begin before moving, so the move is seen as part of the
        // drag rather than as pointer motion before it.
        ASSERT_TRUE(waitFor([&] { return scene->logged("listener.begin"); }));
        input->moveTo(window, static_cast<int>(to.x), static_cast<int>(to.y));
        input->release(kLeft);
        ASSERT_TRUE(waitFor([&] { return scene->logged("listener.end"); }));
    }

    std::unique_ptr<HostWindow> host;
    std::unique_ptr<FakeInput> input;
    // Made with the fixture, so SetUp can hand it to config before the frame opens.
    SharedPointer<TestRunLoop> loop = makeOwned<TestRunLoop>();
    X11::FrameConfig config;
    std::unique_ptr<toolkit_test::InputScene> scene;
    CFrame* frame = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
};

TEST_F(X11InputTest, DraggingAKnobUpAHundredPixelsMovesHalfItsRangeWithGesturesInOrder) {
    drag(CPoint(60, 180), CPoint(60, 80));
    // The knob starts at 0.25, so 100 pixels up adding 0.5 means the full range spans 200 pixels:
    // 0.25 + 100 / 200 = 0.75.
    EXPECT_NEAR(0.75, scene->knob->getValue(), 1e-6);
    EXPECT_TRUE(scene->gestureInOrder(1)) << ::testing::PrintToString(scene->log);
}

TEST_F(X11InputTest, ShiftMakesTheDragFiner) {
    input->keyDown(kShiftKeysym);
    drag(CPoint(60, 180), CPoint(60, 80));
    input->keyUp(kShiftKeysym);
    // With Shift held, the same 100 pixels are taken out of 300 for the full range: 0.25 + 100 /
    // 300 ≈ 0.5833.
    EXPECT_NEAR(0.25 + 100.0 / 300.0, scene->knob->getValue(), 1e-6);
}

TEST_F(X11InputTest, ADoubleClickRestoresTheDefault) {
    scene->useDoubleClickDefault();
    input->moveTo(window, 60, 180);
    // The two clicks go out back to back, with no wait between them, so they fall within one
    // double-click.
    input->click(kLeft);
    input->click(kLeft);
    ASSERT_TRUE(waitFor([&] { return scene->knob->getValue() == 0.3f; }));
}

TEST_F(X11InputTest, TheWheelStepsTheKnob) {
    input->moveTo(window, 60, 180);
    input->click(kWheelUp);
    // Waits for any change first, then checks the size of the step: one wheel notch moves 0.25 to
    // 0.35.
    ASSERT_TRUE(waitFor([&] { return scene->knob->getValue() != 0.25f; }));
    EXPECT_NEAR(0.35, scene->knob->getValue(), 1e-6);
}

TEST_F(X11InputTest, AnOnOffButtonTogglesByClickAndByReturnOnceFocused) {
    input->moveTo(window, 170, 40);
    input->click(kLeft);
    // The click lands on the button at (170, 40); the first click turns it on, the second off.
    ASSERT_TRUE(waitFor([&] { return scene->button->getValue() == 1.f; }));
    input->click(kLeft);
    ASSERT_TRUE(waitFor([&] { return scene->button->getValue() == 0.f; }));
    EXPECT_EQ(scene->button, frame->getFocusView());
    // The Return keys are sent only once the host sees the frame's window holding the X focus, so
    // they reach the frame.
    ASSERT_TRUE(waitFor([&] { return host->focus() == window; })) << "the click took the focus";
    input->keyDown(kReturnKeysym);
    input->keyUp(kReturnKeysym);
    ASSERT_TRUE(waitFor([&] { return scene->button->getValue() == 1.f; }));
}

TEST(X11InputTranslation, KeysymsAndModifiers) {
    using X11::InputTranslator;
    EXPECT_EQ(VirtualKey::Return, InputTranslator::virtualKeyOf(0xff0d));
    EXPECT_EQ(VirtualKey::Enter, InputTranslator::virtualKeyOf(0xff8d));
    EXPECT_EQ(VirtualKey::F12, InputTranslator::virtualKeyOf(0xffc9));
    EXPECT_EQ(VirtualKey::NumPad7, InputTranslator::virtualKeyOf(0xffb7));
    EXPECT_EQ(VirtualKey::None, InputTranslator::virtualKeyOf('a'));
    EXPECT_EQ(U'a', InputTranslator::characterOf('a'));
    // A keysym of 0x1000000 plus a code point carries that Unicode character, here U+20AC.
    EXPECT_EQ(U'\u20ac', InputTranslator::characterOf(0x10020ac));
    // A keysym that names a key, such as Return, yields no character.
    EXPECT_EQ(0u, InputTranslator::characterOf(0xff0d));
    // The first X modifier mask reads as Alt.
    const Modifiers held = InputTranslator::modifiersOf(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1);
    EXPECT_TRUE(held.is({ModifierKey::Shift, ModifierKey::Alt}));
}

} // namespace
