// Frames in real child windows and timers on the message queue, through the native Windows
// platform (run under Wine with a display).
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../input_scene.h"
#include "../paint_scene.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/platformfactory.h"
#include "toolkit/platform/win32/win32_frame_win32.h"
#include "toolkit/vstguiinit.h"

namespace {

using namespace VSTGUI;

// The limit of a wait for something that is bound to happen (a paint, a timer tick): long
// enough for Wine on a machine busy with other work, and never spent when things go right.
constexpr DWORD patienceMs = 120000;

// Dispatches messages until `done` holds or `ms` milliseconds passed; returns `done()`.
bool pumpUntil(const std::function<bool()>& done, DWORD ms) {
    // The deadline is fixed once at the start. GetTickCount64 does not wrap, so the later
    // comparison with now stays valid.
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (;;) {
        MSG msg;
        // Every queued message is dispatched before done is checked, because done usually depends
        // on a paint or a timer tick handled during dispatch.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        // With no handles, this sleeps until any new input or message arrives or the rest of the
        // time runs out, so the loop wakes for paints and timers without spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
    }
}
// The condition never holds, so this dispatches messages for the full ms.
void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

// The host's top-level window. Showing one takes Wine a while, so the tests share one.
class HostWindow {
public:
    // The class uses DefWindowProcW, so the host window handles nothing itself. WS_VISIBLE shows
    // it at once, which lets child frames become visible.
    HostWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TovrinTestHost";
        RegisterClassW(&wc); // fails harmlessly when registered by an earlier test
        hwnd = CreateWindowExW(0, L"TovrinTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                               0, 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~HostWindow() { destroy(); }
    // Clearing hwnd makes destroy safe to call twice, so the destructor does nothing after an
    // explicit destroy. DestroyWindow also takes any child windows with it.
    void destroy() {
        if (hwnd)
            DestroyWindow(hwnd);
        hwnd = nullptr;
    }
    // Counts only direct children: the first child, then its siblings. TearDown relies on this to
    // show that each test closed its frames.
    int children() const {
        int count = 0;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            ++count;
        return count;
    }
    HWND hwnd = nullptr;
};

// Counts timer callbacks so a test can compare the total before and after stopping the timer.
struct Counter : IPlatformTimerCallback {
    void fire() override { ++fired; }
    int fired = 0;
};

class Win32FrameTest : public ::testing::Test {
protected:
    // One host for the whole suite. It is created before any fixture is constructed, and the host
    // member below binds to it.
    static void SetUpTestSuite() { sharedHost = new HostWindow; }
    static void TearDownTestSuite() {
        delete sharedHost;
        sharedHost = nullptr;
    }
    // init here pairs with exit in TearDown, so each test gets a fresh toolkit on the same host
    // window.
    void SetUp() override {
        VSTGUI::init(GetModuleHandleW(nullptr));
        ASSERT_NE(nullptr, getPlatformFactory());
        ASSERT_NE(nullptr, host.hwnd);
    }
    void TearDown() override {
        // Fails any test that leaves a frame's child window behind.
        EXPECT_EQ(0, host.children());
        VSTGUI::exit();
    }

    // On failure, forget drops the frame's only reference, so the caller gets nullptr and nothing
    // is left over. On success, the caller must close the frame.
    CFrame* open(CCoord width = 200, CCoord height = 100, void* parent = nullptr,
                 PlatformType type = PlatformType::kHWND) {
        auto* frame = new CFrame(CRect(0, 0, width, height), nullptr);
        if (frame->open(parent ? parent : host.hwnd, type))
            return frame;
        frame->forget();
        return nullptr;
    }
    // Yields nullptr when the platform frame is not the native Win32 one.
    static Win32::Frame* window(CFrame* frame) {
        return dynamic_cast<Win32::Frame*>(frame->getPlatformFrame());
    }

    static HostWindow* sharedHost;
    // Binds when each fixture is constructed, which happens after SetUpTestSuite has created the
    // shared host.
    HostWindow& host = *sharedHost;
};

HostWindow* Win32FrameTest::sharedHost = nullptr;

TEST_F(Win32FrameTest, OpensAChildWindowPaintsAndClosesWithoutTrace) {
    CFrame* frame = open(200, 100);
    ASSERT_NE(nullptr, frame);
    Win32::Frame* w = window(frame);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(host.hwnd, GetParent(w->window()));
    EXPECT_TRUE(IsWindowVisible(w->window()));
    RECT r;
    ASSERT_TRUE(GetClientRect(w->window(), &r));
    EXPECT_EQ(200, r.right);
    EXPECT_EQ(100, r.bottom);
    EXPECT_TRUE(pumpUntil([&] { return w->paintCount() > 0; }, patienceMs));

    EXPECT_TRUE(frame->setSize(320, 240));
    ASSERT_TRUE(GetClientRect(w->window(), &r));
    EXPECT_EQ(320, r.right);
    EXPECT_EQ(240, r.bottom);
    // Zero size, a width beyond what a window can take, and NaN are all refused. Each refusal must
    // leave the size at 320 x 240.
    for (const CPoint& bad : {CPoint(0, 0), CPoint(40000, 10), CPoint(NAN, 10)})
        EXPECT_FALSE(frame->setSize(bad.x, bad.y)) << bad.x << " x " << bad.y;
    EXPECT_EQ(CRect(0, 0, 320, 240), frame->getViewSize());

    // Closing must remove the child window from the host at once, with no further message pumping
    // needed.
    frame->close();
    EXPECT_EQ(0, host.children());
}

// The screen as a user, or a screenshot, sees it at a point of `window`'s client area
// (0xRRGGBB).
uint32_t screenPixel(HWND window, int x, int y) {
    // GetPixel reads the screen device context in screen coordinates, so what it reads is what the
    // screen shows. COLORREF keeps red in its low byte, so the channels are repacked as 0xRRGGBB.
    POINT p{x, y};
    ClientToScreen(window, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

TEST_F(Win32FrameTest, WhatItDrawsIsOnTheScreenWhereItBelongs) {
    CFrame* frame = open(200, 100);
    ASSERT_NE(nullptr, frame);
    toolkit_test::addPaintScene(frame);
    Win32::Frame* w = window(frame);
    // The screen shows a paint only some time after it is handled, so the check keeps pumping
    // until the colour appears or patience runs out.
    const auto showsAt = [&](int x, int y, uint32_t colour) {
        return pumpUntil([&] { return screenPixel(w->window(), x, y) == colour; }, patienceMs);
    };
    ASSERT_TRUE(pumpUntil([&] { return w->paintCount() > 0; }, patienceMs));
    EXPECT_TRUE(showsAt(5, 5, toolkit_test::frameColour));
    EXPECT_TRUE(showsAt(20, 20, toolkit_test::boxColour));

    // After a resize the new area shows the frame too.
    ASSERT_TRUE(frame->setSize(300, 150));
    // (299, 149) is the bottom-right pixel of 300 x 150, which lay outside the frame before the
    // resize.
    EXPECT_TRUE(showsAt(299, 149, toolkit_test::frameColour));
    frame->close();
}

TEST_F(Win32FrameTest, RefusesWhatItCannotOpen) {
    struct Case {
        const char* what;
        void* parent;
        CRect size;
        PlatformType type;
    };
    const Case cases[] = {
        {"a handle that is no window", reinterpret_cast<void*>(uintptr_t{0x7ff0}),
         CRect(0, 0, 200, 100), PlatformType::kHWND},
        {"an X11 parent type", host.hwnd, CRect(0, 0, 200, 100), PlatformType::kX11EmbedWindowID},
        {"0 x 0", host.hwnd, CRect(0, 0, 0, 0), PlatformType::kHWND},
        {"wider than a window can be", host.hwnd, CRect(0, 0, 40000, 100), PlatformType::kHWND},
        {"not a number", host.hwnd, CRect(0, 0, NAN, 100), PlatformType::kHWND},
    };
    // Each refused open must leave no child window behind. Forget frees the frame that was never
    // opened.
    for (const Case& c : cases) {
        auto* frame = new CFrame(c.size, nullptr);
        EXPECT_FALSE(frame->open(c.parent, c.type)) << c.what;
        frame->forget();
        EXPECT_EQ(0, host.children()) << c.what;
    }
}

TEST_F(Win32FrameTest, OpensAtTheLargestEditorSize) {
    // 15360 x 8640 must open even though a width of 40000 is refused.
    CFrame* frame = open(15360, 8640);
    ASSERT_NE(nullptr, frame);
    frame->close();
    EXPECT_EQ(0, host.children());
}

TEST_F(Win32FrameTest, AValueChangeRepaintsOnce) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    auto* control = new toolkit_test::TestControl(CRect(10, 10, 50, 50));
    frame->addView(control);
    Win32::Frame* w = window(frame);
    // Nothing left to paint: the window has no invalid region.
    const auto painted = [&] { return !GetUpdateRect(w->window(), nullptr, FALSE); };
    // Waiting for an empty update region as well as a first paint gives a baseline that no paint
    // still pending can raise later.
    ASSERT_TRUE(pumpUntil([&] { return w->paintCount() > 0 && painted(); }, patienceMs));
    const uint32_t before = w->paintCount();
    control->setValue(0.7f);
    // The second idle comes with no new change, so it must not schedule a second paint.
    frame->idle();
    frame->idle();
    ASSERT_TRUE(pumpUntil([&] { return w->paintCount() > before && painted(); }, patienceMs));
    // Exactly one paint more than the baseline, not merely at least one.
    EXPECT_EQ(before + 1, w->paintCount());
    frame->close();
}

TEST_F(Win32FrameTest, SurvivesTheParentWindowVanishing) {
    // A host window of its own, so destroying it leaves the shared host untouched. Its destructor
    // does nothing after destroy.
    HostWindow parent;
    CFrame* frame = open(200, 100, parent.hwnd);
    ASSERT_NE(nullptr, frame);
    Win32::Frame* w = window(frame);
    // Destroying the parent also destroys the frame's child window. Every call after this must
    // fail or do nothing, and close must still succeed.
    parent.destroy();
    EXPECT_FALSE(w->alive());
    frame->invalidRect(CRect(0, 0, 20, 20));
    EXPECT_FALSE(frame->setSize(300, 300));
    CPoint where;
    EXPECT_FALSE(frame->getCurrentMouseLocation(where));
    // Lets any messages still queued for the dead window be dispatched before close.
    pumpFor(30);
    frame->close();
}

TEST_F(Win32FrameTest, HundredFramesOpenAndClose) {
    for (int i = 0; i < 100; ++i) {
        CFrame* frame = open(100 + i, 80);
        ASSERT_NE(nullptr, frame) << i;
        // Only the first frame is given time to paint. The other 99 open and close without
        // painting.
        if (i == 0) // painting makes a render target, which Wine makes slowly
            pumpFor(5);
        frame->close();
    }
    EXPECT_EQ(0, host.children());
}

TEST_F(Win32FrameTest, TimersFireOnTheMessageQueueUntilStopped) {
    Counter counter;
    auto timer = getPlatformFactory()->createTimer(&counter);
    ASSERT_NE(nullptr, timer);
    // An interval of 0 is refused. A stop on a timer that has already stopped returns false.
    EXPECT_FALSE(timer->start(0));
    ASSERT_TRUE(timer->start(15));
    ASSERT_TRUE(pumpUntil([&] { return counter.fired >= 2; }, patienceMs));
    EXPECT_TRUE(timer->stop());
    EXPECT_FALSE(timer->stop());
    const int fired = counter.fired;
    // 60 ms is four intervals of 15 ms; no tick may arrive in that time after stop.
    pumpFor(60);
    EXPECT_EQ(fired, counter.fired);

    // A tick queued before the timer went away is dropped.
    ASSERT_TRUE(timer->start(1));
    // The 1 ms tick falls due while no messages are dispatched. The timer is then destroyed, so
    // the pump afterwards must not reach the counter.
    Sleep(20);
    timer.reset();
    pumpFor(30);
    EXPECT_EQ(fired, counter.fired);
}

// The input scene driven by window messages.
class Win32InputTest : public Win32FrameTest {
protected:
    void SetUp() override {
        Win32FrameTest::SetUp();
        scene = std::make_unique<toolkit_test::InputScene>();
        frame = scene->frame;
        // The scene's frame is opened in the shared host. The log is cleared so that events from
        // opening are not counted as input.
        ASSERT_TRUE(frame->open(host.hwnd, PlatformType::kHWND));
        hwnd = window(frame)->window();
        scene->log.clear();
    }
    void TearDown() override {
        // The scene goes first, before the base TearDown counts the host's children and calls
        // exit.
        scene.reset();
        Win32FrameTest::TearDown();
    }
    void send(UINT message, WPARAM wParam, int x, int y) {
        // SendMessageW is synchronous, so the message has been handled when it returns. The
        // coordinates are client coordinates.
        SendMessageW(hwnd, message, wParam, MAKELPARAM(x, y));
    }
    // Drives a full left-button drag: press, one move, release. The mouse must be captured after
    // the press and released after the release.
    void drag(int x, int y, int toX, int toY, WPARAM keys = 0) {
        send(WM_LBUTTONDOWN, MK_LBUTTON | keys, x, y);
        EXPECT_EQ(hwnd, GetCapture()) << "a consumed press captures the mouse";
        send(WM_MOUSEMOVE, MK_LBUTTON | keys, toX, toY);
        send(WM_LBUTTONUP, keys, toX, toY);
        EXPECT_EQ(nullptr, GetCapture());
    }

    std::unique_ptr<toolkit_test::InputScene> scene;
    CFrame* frame = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(Win32InputTest, DraggingAKnobUpAHundredPixelsMovesHalfItsRangeWithGesturesInOrder) {
    // The knob starts at 0.25. A drag 100 pixels up ends at 0.75, so half the range takes 100
    // pixels.
    drag(60, 180, 60, 80);
    EXPECT_NEAR(0.75, scene->knob->getValue(), 1e-6);
    EXPECT_TRUE(scene->gestureInOrder(1)) << ::testing::PrintToString(scene->log);
}

TEST_F(Win32InputTest, ShiftMakesTheDragFiner) {
    drag(60, 180, 60, 80, MK_SHIFT);
    // With shift held, the same 100 pixels move only 100/300 of the range: from 0.25 to about
    // 0.583.
    EXPECT_NEAR(0.25 + 100.0 / 300.0, scene->knob->getValue(), 1e-6);
}

TEST_F(Win32InputTest, ADoubleClickRestoresTheDefault) {
    scene->useDoubleClickDefault();
    // A single click must leave the value at 0.25. Only the double-click message sets it to the
    // default of 0.3.
    send(WM_LBUTTONDOWN, MK_LBUTTON, 60, 180);
    send(WM_LBUTTONUP, 0, 60, 180);
    EXPECT_EQ(0.25f, scene->knob->getValue());
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, 60, 180);
    send(WM_LBUTTONUP, 0, 60, 180);
    EXPECT_EQ(0.3f, scene->knob->getValue());
}

TEST_F(Win32InputTest, TheWheelStepsTheKnob) {
    POINT p{60, 180};
    ClientToScreen(hwnd, &p);
    // WM_MOUSEWHEEL carries screen coordinates, hence the conversion. One notch of WHEEL_DELTA
    // moves the knob by 0.1.
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(p.x, p.y));
    EXPECT_NEAR(0.35, scene->knob->getValue(), 1e-6);
}

TEST_F(Win32InputTest, AnOnOffButtonTogglesByClickAndByReturnOnceFocused) {
    // The click at (170, 40) switches the button on. It must also give keyboard focus to both the
    // window and the button, so that Return can toggle it off again.
    send(WM_LBUTTONDOWN, MK_LBUTTON, 170, 40);
    send(WM_LBUTTONUP, 0, 170, 40);
    EXPECT_EQ(1.f, scene->button->getValue());
    EXPECT_EQ(hwnd, GetFocus()) << "a press focuses the window";
    EXPECT_EQ(scene->button, frame->getFocusView());
    SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageW(hwnd, WM_KEYUP, VK_RETURN, 1);
    EXPECT_EQ(0.f, scene->button->getValue());
}

} // namespace
