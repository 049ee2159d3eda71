// The editor end to end: the real bundle loaded by the host tool, its editor embedded in a real
// window of the host tool (X11 on Linux, Win32 on Windows) on the display the test runs under,
// driven through the system's input as a user's hands would, and compared with the same editor
// tree drawn offscreen in this process.
#include "controller/plugin_controller.h"
#include "editor/fake_host.h"
#include "editor/plugin_editor.h"
#include "hosting/editor_e2e_platform.h"
#include "hosting/editor_window.h"
#include "hosting/plugin_instance.h"
#include "processor/message_protocol.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "toolkit/ccontrol.h"
#include "public.sdk/source/common/memorystream.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/headless/headlessplatform.h"
#include "toolkit/platform/offscreen_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using tovrin::test::UserPointer;
using tovrin_host::ComponentHandler;
using Button = UserPointer::Button;

// The limit of a wait for something that is bound to happen (a paint, an event handled): long
// enough for a machine busy with other work (and for Wine or a memory checker), and never spent
// when things go right, since every wait ends as soon as its event comes.
constexpr int patienceMs = SMTG_OS_WINDOWS ? 120000 : 60000;

// The sample rate the test's plug-in runs at.
constexpr double sampleRate = 48000;

// Tells `controller` the processor's sample rate as the processor does.
void tellSampleRate(tovrin::PluginController* controller, double rate) {
    auto* message = new Vst::HostMessage;
    message->setMessageID(tovrin::messages::sample_rate_message);
    message->getAttributes()->setFloat(tovrin::messages::rate_attribute, rate);
    controller->notify(message);
    message->release();
}

// The editor tree of this process, at `width` x `height` with the given parameter values,
// drawn offscreen: 0xRRGGBB per pixel. With `labelTag` not -1, the value readout shows for the
// control of that tag, as while the user works it.
std::vector<uint32_t> offscreenPicture(int width, int height, const double (&values)[4],
                                       int32 labelTag = -1) {
    VSTGUI::ScopedHeadlessPlatform platform;
    auto* controller = new tovrin::PluginController([](const char*) {});
    tellSampleRate(controller, sampleRate);
    for (Vst::ParamID id = 0; id < 4; ++id)
        controller->setParamNormalized(id, values[id]);
    controller->saveSize(width, height);
    IPlugView* view = controller->createView("editor");
    tovrin::testing::FakePlugFrame host(tovrin::testing::ResizeAnswer::OnSizeInside);
    view->setFrame(&host);
    int parent = 0;
    std::vector<uint32_t> pixels;
    if (view->attached(&parent, tovrin::test::hostWindowType()) == kResultOk) {
        VSTGUI::CFrame* frame = static_cast<tovrin::PluginEditor*>(view)->getFrame();
        if (labelTag >= 0) {
            auto* main = static_cast<VSTGUI::CViewContainer*>(frame->getView(1));
            for (uint32_t i = 0; i < main->getNbViews(); ++i)
                if (auto* c = dynamic_cast<VSTGUI::CControl*>(main->getView(i));
                    c && c->getTag() == labelTag)
                    c->beginEdit();
        }
        auto image = VSTGUI::createOffscreenContext(width, height);
        frame->drawRect(image->getDrawContext(), VSTGUI::CRect(0, 0, width, height));
        const std::vector<uint8_t> rgba = image->readPixels();
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            pixels.push_back(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        view->removed();
    }
    view->setFrame(nullptr);
    view->release();
    controller->release();
    return pixels;
}

// Pixels whose largest channel difference exceeds `tolerance`.
int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int shift : {0, 8, 16})
            worst = std::max(worst,
                             std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
        count += worst > tolerance;
    }
    return count;
}

class EditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(plugin.load(TOVRIN_BUNDLE, error)) << error;
        instance().start(48000, 512, 32, false, error);
        // Gain at 0 (its middle) so that a return to its default shows.
        ASSERT_TRUE(instance().apply_initial_values({{3, 0.5}}, error)) << error;
        instance().set_edit_listener(
            [this](ComponentHandler::Edit edit, Vst::ParamID id, double value) {
                edits.push_back({edit, id, value});
            });
        view = instance().edit_controller()->createView("editor");
        ASSERT_NE(view, nullptr);
        window = tovrin_host::EditorWindow::open(view, 1.0, "", error);
        ASSERT_NE(window, nullptr) << error;
        input = UserPointer::create(*window);
        ASSERT_NE(input, nullptr);
    }
    void TearDown() override {
        input.reset();
        window.reset();
        if (view)
            view->release();
    }

    tovrin_host::PluginInstance& instance() { return *plugin.instance; }
    Vst::IEditController* controller() { return instance().edit_controller(); }
    double values(Vst::ParamID id) { return controller()->getParamNormalized(id); }

    std::vector<uint32_t> windowPicture() {
        std::vector<uint32_t> pixels;
        std::string error;
        EXPECT_TRUE(window->picture(pixels, patienceMs, error)) << error;
        return pixels;
    }
    // The first settled picture of the window that `accept` takes: a change asked for may
    // reach the screen some pictures later on a busy machine. The last one when none does.
    std::vector<uint32_t>
    windowPictureOnce(const std::function<bool(const std::vector<uint32_t>&)>& accept) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        std::vector<uint32_t> pixels = windowPicture();
        while (!accept(pixels) && std::chrono::steady_clock::now() < end && !pixels.empty())
            pixels = windowPicture();
        return pixels;
    }
    // The window comes to match this process's offscreen drawing of the tree at its size and
    // values (with the readout for the control of `labelTag`, unless -1).
    void expectMatchesOffscreen(int32 labelTag = -1) {
        const double current[4] = {values(0), values(1), values(2), values(3)};
        const std::vector<uint32_t> expected =
            offscreenPicture(window->width(), window->height(), current, labelTag);
        const int allowed = int(expected.size() / 1000);
        const std::vector<uint32_t> actual = windowPictureOnce([&](const auto& pixels) {
            return differingPixels(pixels, expected, 2) >= 0 &&
                   differingPixels(pixels, expected, 2) <= allowed;
        });
        ASSERT_EQ(actual.size(), expected.size());
        EXPECT_LE(differingPixels(actual, expected, 2), allowed)
            << window->width() << " x " << window->height();
    }

    // Pointer actions at window pixels, each followed by a short run of the host's loop. The
    // window handles them in order; a test waits for the outcome it checks (runUntil).
    void moveTo(int x, int y) {
        input->moveTo(x, y);
        settle();
    }
    void press(Button button) {
        input->press(button);
        settle();
    }
    void release(Button button) {
        input->release(button);
        settle();
    }
    void settle() {
        input->sync();
        window->runFor(30);
    }
    // Runs the host's loop until `done` holds; false when it did not within patienceMs.
    bool runUntil(const std::function<bool()>& done) {
        input->sync();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            window->runFor(10);
        }
        return true;
    }
    bool gestureEnded() const {
        return !edits.empty() && edits.back().kind == ComponentHandler::Edit::end;
    }

    struct Edit {
        ComponentHandler::Edit kind;
        Vst::ParamID id;
        double value;
    };
    std::vector<double> performed(Vst::ParamID id) const {
        std::vector<double> result;
        for (const Edit& e : edits)
            if (e.kind == ComponentHandler::Edit::perform && e.id == id)
                result.push_back(e.value);
        return result;
    }

    tovrin_host::LoadedPlugin plugin;
    IPlugView* view = nullptr;
    std::unique_ptr<tovrin_host::EditorWindow> window;
    std::unique_ptr<UserPointer> input;
    std::vector<Edit> edits;
};

TEST_F(EditorEndToEnd, TheWindowShowsTheTreeAndFollowsHostChangesAndSizes) {
    ASSERT_EQ(window->width(), 164);
    ASSERT_EQ(window->height(), 286);
    expectMatchesOffscreen();

    // A host change of a parameter turns the knob on screen.
    const std::vector<uint32_t> before = windowPicture();
    controller()->setParamNormalized(1, 1.0);
    const auto turned = [&](const std::vector<uint32_t>& p) {
        return differingPixels(p, before, 16) > 50;
    };
    EXPECT_TRUE(turned(windowPictureOnce(turned)));
    expectMatchesOffscreen();

    // The host resizes the window: every rectangle doubles, and the size is remembered.
    window->userResize(328, 572);
    EXPECT_EQ(window->width(), 328);
    expectMatchesOffscreen();
    MemoryStream state;
    controller()->getState(&state);
    ASSERT_EQ(state.getSize(), 9);
    int32 size[2];
    std::memcpy(size, state.getData() + 1, sizeof size);
    EXPECT_EQ(size[0], 328);
    EXPECT_EQ(size[1], 572);

    // A content scale of 2 asks for twice the window; the remembered size stays.
    IPlugViewContentScaleSupport* scaling = nullptr;
    ASSERT_EQ(
        view->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scaling)),
        kResultOk);
    EXPECT_EQ(scaling->setContentScaleFactor(2), kResultOk);
    scaling->release();
    EXPECT_EQ(window->width(), 656);
    EXPECT_EQ(window->height(), 1144);
}

TEST_F(EditorEndToEnd, AWindowBeyondTheScreenGivesNoPictureRatherThanAWrongOne) {
    window->userResize(600, 4320);
    std::vector<uint32_t> pixels;
    std::string error;
    EXPECT_FALSE(window->picture(pixels, patienceMs, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(EditorEndToEnd, DraggingTheOffsetKnobUpFiftyPixelsEditsItByAQuarter) {
    windowPicture();
    const double start = values(1);
    moveTo(82, 88); // the knob's centre: 28, 33.9 plus half of 108 x 108
    press(Button::left);
    for (int step = 1; step <= 10; ++step)
        moveTo(82, 88 - 5 * step);
    release(Button::left);
    ASSERT_TRUE(runUntil([&] { return gestureEnded(); }));

    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.front().kind, ComponentHandler::Edit::begin);
    EXPECT_EQ(edits.front().id, 1u);
    EXPECT_EQ(edits.back().kind, ComponentHandler::Edit::end);
    EXPECT_EQ(edits.back().id, 1u);
    const std::vector<double> values1 = performed(1);
    ASSERT_FALSE(values1.empty());
    EXPECT_TRUE(std::is_sorted(values1.begin(), values1.end()));
    EXPECT_NEAR(values1.back() - start, 0.25, 0.011);
    EXPECT_NEAR(values(1), values1.back(), 1e-6);
    for (const Edit& e : edits)
        EXPECT_EQ(e.id, 1u);
}

TEST_F(EditorEndToEnd, ClicksRestoreGainToggleBypassAndAskForTheHostsMenu) {
    windowPicture();
    // A double-click on Gain restores its default (1).
    moveTo(124, 241);
    input->doubleClick(Button::left);
    EXPECT_TRUE(runUntil([&] { return !performed(3).empty() && gestureEnded(); }));
    EXPECT_NEAR(values(3), 1.0, 1e-6);
    ASSERT_FALSE(performed(3).empty());
    EXPECT_NEAR(performed(3).back(), 1.0, 1e-6);

    // A click on the lamp toggles Bypass.
    moveTo(67, 253);
    press(Button::left);
    release(Button::left);
    EXPECT_TRUE(runUntil([&] { return values(0) == 1.0; }));
    EXPECT_EQ(performed(0), std::vector<double>{1.0});

    // A right click asks the host for its menu of the parameter under the pointer; the host
    // has none, so the editor's own opens, and Escape closes it. (The system's menu would hold
    // this thread; the editor's own tests cover the click there.)
    if (input->menusHoldTheThread())
        return;
    edits.clear();
    moveTo(82, 88);
    press(Button::right);
    release(Button::right);
    EXPECT_TRUE(runUntil([&] { return !edits.empty(); }));
    window->runFor(200);
    input->typeKey(UserPointer::Key::escape);
    settle();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, ComponentHandler::Edit::menu);
    EXPECT_EQ(edits[0].id, 1u);
    EXPECT_EQ(edits[0].value, 0.0);
}

TEST_F(EditorEndToEnd, ADragShowsTheReadoutAsTheEditorDrawsItThenItFadesAndHostChangesShowNone) {
#if SMTG_OS_WINDOWS
    GTEST_SKIP() << "Direct2D's text under Wine is compared in the toolkit's text test only";
#endif
    windowPicture();
    moveTo(82, 88);
    press(Button::left);
    for (int step = 1; step <= 6; ++step)
        moveTo(82, 88 - 5 * step);
    // While the knob is held, the label under it says its value and the shift at 48 kHz.
    expectMatchesOffscreen(1);
    release(Button::left);
    moveTo(2, 2); // off every control
    ASSERT_TRUE(runUntil([&] { return gestureEnded(); }));
    // About a second later the label is gone: the window is the resting editor again.
    expectMatchesOffscreen();

    // The host turns Fine Offset: the dial follows, and no label shows.
    const std::vector<uint32_t> before = windowPicture();
    controller()->setParamNormalized(2, 0.9);
    const auto turned = [&](const std::vector<uint32_t>& p) {
        return differingPixels(p, before, 16) > 20;
    };
    EXPECT_TRUE(turned(windowPictureOnce(turned)));
    expectMatchesOffscreen();
}

TEST_F(EditorEndToEnd, TheEditorsOwnMenuAnswersKeysAndLeavesAllAsItWasWhenDismissed) {
    if (input->menusHoldTheThread())
        GTEST_SKIP() << "the system's menu holds the thread; the menu's own test covers it";
    windowPicture();
    controller()->setParamNormalized(1, 0.8);
    edits.clear();
    const auto openMenu = [&] {
        moveTo(82, 88);
        press(Button::right);
        release(Button::right);
        window->runFor(200);
    };
    // Escape, and a click outside the menu, close it and change nothing.
    openMenu();
    input->typeKey(UserPointer::Key::escape);
    settle();
    openMenu();
    moveTo(10, 270);
    press(Button::left);
    release(Button::left);
    window->runFor(300);
    EXPECT_EQ(values(1), 0.8);
    for (const Edit& e : edits)
        EXPECT_EQ(e.kind, ComponentHandler::Edit::menu);

    // Down and Enter choose the first item, Reset to defaults: edits the host sees.
    edits.clear();
    openMenu();
    input->typeKey(UserPointer::Key::down);
    input->typeKey(UserPointer::Key::enter);
    ASSERT_TRUE(runUntil([&] { return values(1) == 0.5 && values(3) == 1.0; }));
    EXPECT_EQ(performed(1), std::vector<double>{0.5});
    EXPECT_EQ(performed(3), std::vector<double>{1.0});
    // The menu is gone with its grabs: a drag reaches the knob again.
    edits.clear();
    moveTo(82, 88);
    press(Button::left);
    moveTo(82, 70);
    release(Button::left);
    EXPECT_TRUE(runUntil([&] { return gestureEnded(); }));
}

TEST_F(EditorEndToEnd, AHundredOpenAndCloseCyclesAndTwoEditorsAtOnceLeaveNothingBehind) {
    input.reset();
    window.reset();
    view->release();
    view = nullptr;
    std::string error;
    // `cycles` editors opened and closed one after the other, then two at once.
    const auto openAndClose = [&](int cycles) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            IPlugView* another = controller()->createView("editor");
            ASSERT_NE(another, nullptr);
            auto opened = tovrin_host::EditorWindow::open(another, 1.0, "", error);
            ASSERT_NE(opened, nullptr) << error;
            opened->runFor(cycle % 10 == 0 ? 50 : 0);
            opened.reset();
            another->release();
        }
        IPlugView* first = controller()->createView("editor");
        IPlugView* second = controller()->createView("editor");
        {
            auto one = tovrin_host::EditorWindow::open(first, 1.0, "", error);
            auto two = tovrin_host::EditorWindow::open(second, 1.0, "", error);
            ASSERT_TRUE(one && two) << error;
            std::vector<uint32_t> pixels;
            EXPECT_TRUE(one->picture(pixels, patienceMs, error)) << error;
            EXPECT_TRUE(two->picture(pixels, patienceMs, error)) << error;
        }
        first->release();
        second->release();
    };
    // Once first, so that what the system sets up for good on first use is not counted.
    openAndClose(1);
    std::string held = tovrin::test::heldResources();
    held = tovrin::test::heldResources(); // now counting its own text, as below
    openAndClose(100);
    EXPECT_EQ(tovrin::test::heldResources(), held);
}

} // namespace
