// The view's life with a host: platform answer, attach and remove in odd orders, failed opens,
// keys, wheel, gestures and the plug frame's reference.
#include "editor/host_key_event.h"
#include "editor_fixture.h"
#include "toolkit/ikeyboardhook.h"

#include <cmath>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using VSTGUI::CPoint;

TEST(EditorPlatform, AcceptsOnlyThisSystemsWindowTypes) {
    struct Case {
        const char* type;
        tresult windows, linux;
    };
    const Case cases[] = {
        {"HWND", kResultTrue, kResultFalse},
        {"X11EmbedWindowID", kResultFalse, kResultTrue},
        {"WaylandSurfaceID", kResultFalse, kResultFalse},
        {"NSView", kResultTrue, kResultFalse},
        {"x11embedwindowid", kResultTrue, kResultFalse},
        {nullptr, kResultTrue, kResultFalse},
    };
    for (const Case& c : cases) {
        // SMTG_OS_WINDOWS is fixed at compile time, so each build checks only one column of the
        // table: the Windows answer on Windows and the Linux answer elsewhere. On Linux only the
        // exact "X11EmbedWindowID" is taken; the lowercase spelling, Wayland and null are refused.
        const tresult expected = SMTG_OS_WINDOWS ? c.windows : c.linux;
        // Streaming a null char pointer into the failure message is undefined, so a null type is
        // printed as "null".
        EXPECT_EQ(editorPlatformTypeSupported(c.type), expected) << (c.type ? c.type : "null");
    }
}

// Each row gives the host's character, key code and modifier bits, and the character, virtual key
// and modifiers the frame event must end up with. Bits 1, 2, 4 and 8 become Shift, Alt, Control
// and Super, and any higher bits, as in 0xfff0, must add nothing.
TEST(HostKeyEvent, MapsCodesCharactersAndModifiers) {
    using VSTGUI::ModifierKey;
    using VSTGUI::VirtualKey;
    struct Case {
        char16 key;
        int16 code;
        int16 modifiers;
        char32_t character;
        VirtualKey virt;
        VSTGUI::Modifiers held;
    };
    const Case cases[] = {
        {0, 7, 0, U' ', VirtualKey::Space, {}},
        {0, 133, 0, U'5', VirtualKey::None, {}},
        {0, 145, 0, U'A', VirtualKey::None, {}},
        {0, 58, 0, 0, VirtualKey::None, {}},
        {0, 57, 0, 0, VirtualKey::Equals, {}},
        {u'x', 1, 0, U'x', VirtualKey::Back, {}},
        {0, -1, 0, char32_t(255 - 128 + '0'), VirtualKey::None, {}}, // 0xffff
        {0, 0, 1, 0, VirtualKey::None, VSTGUI::Modifiers(ModifierKey::Shift)},
        {0, 0, static_cast<int16>(0xfff0 | 2 | 8), 0, VirtualKey::None,
         VSTGUI::Modifiers(ModifierKey::Alt).add(ModifierKey::Super)},
        {0, 0, 4, 0, VirtualKey::None, VSTGUI::Modifiers(ModifierKey::Control)},
    };
    for (const Case& c : cases) {
        VSTGUI::KeyboardEvent event(VSTGUI::EventType::KeyUp);
        fillKeyboardEvent(event, c.key, c.code, c.modifiers);
        EXPECT_EQ(event.type, VSTGUI::EventType::KeyUp);
        EXPECT_EQ(event.character, c.character) << c.code;
        EXPECT_EQ(event.virt, c.virt) << c.code;
        EXPECT_TRUE(event.modifiers == c.held) << c.modifiers;
        // Host key calls are never marked as repeats.
        EXPECT_FALSE(event.isRepeat);
    }
}

TEST_F(EditorTest, AttachOpensTheFrameReportsItsSizeAndRunsTimersUntilRemoved) {
    // openEditor attaches a new editor to the fake host, which opens one native frame parented to
    // the test window at the default 164 x 286. The size is then reported to the host as its
    // latest resize request.
    TestEditor* editor = openEditor();
    ASSERT_NE(editor->getFrame(), nullptr);
    ASSERT_EQ(platform->frames().size(), 1u);
    EXPECT_EQ(platform->frames()[0]->type(), VSTGUI::PlatformType::kDefaultNative);
    EXPECT_EQ(platform->frames()[0]->parent(), window());
    EXPECT_EQ(frameSize(editor), CPoint(164, 286));
    EXPECT_EQ(viewSize(editor), CPoint(164, 286));
    ASSERT_FALSE(host.requests.empty());
    EXPECT_EQ(host.requests.back().getWidth(), 164);
    EXPECT_EQ(host.requests.back().getHeight(), 286);
    EXPECT_TRUE(editor->isIdleTimerRunning());
    EXPECT_EQ(IdleUpdateHandler::users(), 1u);
    EXPECT_EQ(editor->getKnobMode(), 2);

    // Removing tears down the frame and its timers, and leaves this editor out of the shared
    // update timer's count.
    EXPECT_EQ(editor->removed(), kResultOk);
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_TRUE(platform->frames().empty());
    EXPECT_FALSE(editor->isIdleTimerRunning());
    EXPECT_EQ(IdleUpdateHandler::users(), 0u);
    EXPECT_EQ(platform->runningTimers(), 0u);

    // The same view opens again.
    EXPECT_EQ(editor->attached(window(), acceptedType), kResultOk);
    EXPECT_EQ(frameSize(editor), CPoint(164, 286));
}

// Hosts may call before attaching, attach twice or remove twice; each call must return a result
// code and leave at most one frame and one timer user.
TEST_F(EditorTest, HostsCallingInOddOrdersGetResultCodes) {
    TestEditor* editor = makeEditor();
    editor->setFrame(&host);
    EXPECT_EQ(editor->removed(), kResultOk); // never attached
    // With no frame there is nothing to deliver keys or the wheel to, so they are refused.
    EXPECT_EQ(editor->onKeyDown(0, 7, 0), kResultFalse);
    EXPECT_EQ(editor->onWheel(1), kResultFalse);

    ViewRect early(0, 0, 200, 350);
    EXPECT_EQ(editor->onSize(&early), kResultTrue); // before attached: stored and remembered
    EXPECT_EQ(savedSize(), CPoint(200, 350));
    EXPECT_EQ(editor->onSize(nullptr), kInvalidArgument);

    EXPECT_EQ(editor->attached(window(), acceptedType), kResultOk);
    EXPECT_EQ(frameSize(editor), CPoint(200, 350));
    // A second attach is refused without opening another frame or adding a second timer user.
    EXPECT_EQ(editor->attached(window(), acceptedType), kResultFalse); // twice
    EXPECT_EQ(platform->frames().size(), 1u);
    EXPECT_EQ(IdleUpdateHandler::users(), 1u);

    EXPECT_EQ(editor->removed(), kResultOk);
    EXPECT_EQ(editor->removed(), kResultOk); // twice
    EXPECT_EQ(IdleUpdateHandler::users(), 0u);

    // The Wayland surface type is refused on every system, so no frame is made.
    EXPECT_EQ(editor->attached(window(), "WaylandSurfaceID"), kResultFalse); // refused everywhere
    EXPECT_TRUE(platform->frames().empty());
}

// Each case must leave no frame, no timer and no extra plug frame reference when opening fails. On
// Linux every case fails; on Windows only a refused native window does.
TEST_F(EditorTest, AFrameThatCannotOpenLeavesNothingBehind) {
    struct Case {
        const char* what;
        bool givePlugFrame, runLoop, windowsRefuse;
        bool opensOnLinux, opensOnWindows;
    };
    const Case cases[] = {
        {"no window can be made", true, true, true, false, false},
        {"host frame without run loop", true, false, false, false, true},
        {"no host frame", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlugFrame plugFrame(ResizeAnswer::OnSizeInside, c.runLoop);
        platform->setRefuseFrames(c.windowsRefuse);
        TestEditor* editor = makeEditor();
        if (c.givePlugFrame)
            editor->setFrame(&plugFrame);
        const bool opens = SMTG_OS_WINDOWS ? c.opensOnWindows : c.opensOnLinux;
        EXPECT_EQ(editor->attached(window(), acceptedType), opens ? kResultOk : kResultFalse);
        EXPECT_EQ(editor->getFrame() != nullptr, opens);
        EXPECT_EQ(platform->frames().size(), opens ? 1u : 0u);
        EXPECT_EQ(editor->isIdleTimerRunning(), opens);
        EXPECT_EQ(IdleUpdateHandler::users(), opens ? 1u : 0u);
        EXPECT_EQ(editor->removed(), kResultOk);
        editor->setFrame(nullptr);
        // A count of 1 is the fake's own reference, so the editor holds none after
        // setFrame(nullptr).
        EXPECT_EQ(plugFrame.references, 1u);
        // The refusal is reset so that the next case, and later tests, can open windows.
        platform->setRefuseFrames(false);
    }
}

// The fake starts with its own single reference; the editor adds exactly one. Setting the same
// frame again adds nothing, and switching frames or passing null releases the old one.
TEST_F(EditorTest, SetFrameHoldsOneReference) {
    TestEditor* editor = makeEditor();
    EXPECT_EQ(editor->setFrame(&host), kResultOk);
    EXPECT_EQ(host.references, 2u);
    EXPECT_EQ(editor->setFrame(&host), kResultOk);
    EXPECT_EQ(host.references, 2u);
    FakePlugFrame other;
    editor->setFrame(&other);
    EXPECT_EQ(host.references, 1u);
    EXPECT_EQ(other.references, 2u);
    editor->setFrame(nullptr);
    EXPECT_EQ(other.references, 1u);
}

// Edit gestures are passed on to the controller's component handler. With the handler set to null,
// they are dropped without error.
TEST_F(EditorTest, GesturesReachTheHostsHandler) {
    TestEditor* editor = openEditor();
    handler.calls.clear();
    editor->beginEdit(2);
    editor->endEdit(2);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 2", "end 2"}));

    controller->setComponentHandler(nullptr);
    handler.calls.clear();
    editor->beginEdit(2);
    editor->endEdit(2);
    EXPECT_TRUE(handler.calls.empty());
}

class KeyRecorder : public VSTGUI::IKeyboardHook {
public:
    void onKeyboardEvent(VSTGUI::KeyboardEvent& event, VSTGUI::CFrame*) override {
        types.push_back(event.type);
        characters.push_back(event.character);
        event.consumed = consume;
    }
    bool consume = true;
    std::vector<VSTGUI::EventType> types;
    std::vector<char32_t> characters;
};

TEST_F(EditorTest, HostKeysAndWheelBecomeFrameEvents) {
    TestEditor* editor = openEditor();
    KeyRecorder keys;
    editor->getFrame()->registerKeyboardHook(&keys);
    EXPECT_EQ(editor->onKeyDown(0, 7, 0), kResultTrue);
    keys.consume = false;
    EXPECT_EQ(editor->onKeyUp(u'q', 0, 0), kResultFalse);
    EXPECT_EQ(keys.types, (std::vector<VSTGUI::EventType>{VSTGUI::EventType::KeyDown,
                                                          VSTGUI::EventType::KeyUp}));
    EXPECT_EQ(keys.characters, (std::vector<char32_t>{U' ', U'q'}));
    editor->getFrame()->unregisterKeyboardHook(&keys);

    // onWheel takes its position and modifiers from the platform frame, not from the host call.
    platform->frames()[0]->setMousePosition(CPoint(20, 120)); // over the artwork only
    platform->frames()[0]->setModifiers(VSTGUI::Modifiers(VSTGUI::ModifierKey::Shift));
    // A vertical delta of 1.5 reaches the view under the mouse as deltaY 1.5 and deltaX 0, even
    // with Shift held.
    EXPECT_EQ(editor->onWheel(1.5f), kResultTrue);
    ASSERT_EQ(editor->artwork->wheels.size(), 1u);
    EXPECT_EQ(editor->artwork->wheels[0].where, CPoint(20, 120));
    EXPECT_EQ(editor->artwork->wheels[0].deltaX, 0);
    EXPECT_EQ(editor->artwork->wheels[0].deltaY, 1.5);

    platform->frames()[0]->setMousePosition(CPoint(150, 250)); // over nothing
    // With no view under the mouse, the wheel is unhandled and returns kResultFalse.
    EXPECT_EQ(editor->onWheel(-1), kResultFalse);
}

TEST_F(EditorTest, AControllerReleasedWhileItsEditorIsOpenLivesUntilTheEditorGoes) {
    const auto handlerReferences = handler.references;
    auto* owner = new PluginController(openNoPage);
    owner->setComponentHandler(&handler);
    auto* editor = new TestEditor(owner);
    editor->setFrame(&host);
    EXPECT_EQ(editor->attached(window(), acceptedType), kResultOk);
    // Once terminated and released by the host, the controller is kept alive only by the open
    // editor, and edits made through it still reach the handler.
    owner->terminate();
    owner->release(); // the host's last reference
    handler.calls.clear();
    editor->beginEdit(1);
    editor->endEdit(1);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 1", "end 1"}));
    EXPECT_EQ(editor->removed(), kResultOk);
    editor->release();
    EXPECT_EQ(handler.references, handlerReferences); // the controller is gone
}

} // namespace
} // namespace tovrin::testing
