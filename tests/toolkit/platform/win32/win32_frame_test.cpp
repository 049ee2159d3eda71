// Frames in real child windows and timers on the message queue, through the native Windows
// platform (run under Wine with a display).
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "../../testviews.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/platformfactory.h"
#include "toolkit/platform/win32/win32_frame_win32.h"
#include "toolkit/vstguiinit.h"

namespace {

using namespace VSTGUI;

// Dispatches messages until `done` holds or `ms` milliseconds passed; returns `done()`.
bool pumpUntil(const std::function<bool()>& done, DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
    }
}
void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

// The host's top-level window. Showing one takes Wine a while, so the tests share one.
class HostWindow {
public:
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
    void destroy() {
        if (hwnd)
            DestroyWindow(hwnd);
        hwnd = nullptr;
    }
    int children() const {
        int count = 0;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            ++count;
        return count;
    }
    HWND hwnd = nullptr;
};

struct Counter : IPlatformTimerCallback {
    void fire() override { ++fired; }
    int fired = 0;
};

class Win32FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sharedHost = new HostWindow; }
    static void TearDownTestSuite() {
        delete sharedHost;
        sharedHost = nullptr;
    }
    void SetUp() override {
        VSTGUI::init(GetModuleHandleW(nullptr));
        ASSERT_NE(nullptr, getPlatformFactory());
        ASSERT_NE(nullptr, host.hwnd);
    }
    void TearDown() override {
        EXPECT_EQ(0, host.children());
        VSTGUI::exit();
    }

    CFrame* open(CCoord width = 200, CCoord height = 100, void* parent = nullptr,
                 PlatformType type = PlatformType::kHWND) {
        auto* frame = new CFrame(CRect(0, 0, width, height), nullptr);
        if (frame->open(parent ? parent : host.hwnd, type))
            return frame;
        frame->forget();
        return nullptr;
    }
    static Win32::Frame* window(CFrame* frame) {
        return dynamic_cast<Win32::Frame*>(frame->getPlatformFrame());
    }

    static HostWindow* sharedHost;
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
    EXPECT_TRUE(pumpUntil([&] { return w->paintCount() > 0; }, 2000));

    EXPECT_TRUE(frame->setSize(320, 240));
    ASSERT_TRUE(GetClientRect(w->window(), &r));
    EXPECT_EQ(320, r.right);
    EXPECT_EQ(240, r.bottom);
    for (const CPoint& bad : {CPoint(0, 0), CPoint(40000, 10), CPoint(NAN, 10)})
        EXPECT_FALSE(frame->setSize(bad.x, bad.y)) << bad.x << " x " << bad.y;
    EXPECT_EQ(CRect(0, 0, 320, 240), frame->getViewSize());

    frame->close();
    EXPECT_EQ(0, host.children());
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
    for (const Case& c : cases) {
        auto* frame = new CFrame(c.size, nullptr);
        EXPECT_FALSE(frame->open(c.parent, c.type)) << c.what;
        frame->forget();
        EXPECT_EQ(0, host.children()) << c.what;
    }
}

TEST_F(Win32FrameTest, OpensAtTheLargestEditorSize) {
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
    ASSERT_TRUE(pumpUntil([&] { return w->paintCount() > 0; }, 2000));
    pumpFor(50);
    const uint32_t before = w->paintCount();
    control->setValue(0.7f);
    frame->idle();
    frame->idle();
    pumpFor(80);
    EXPECT_EQ(before + 1, w->paintCount());
    frame->close();
}

TEST_F(Win32FrameTest, SurvivesTheParentWindowVanishing) {
    HostWindow parent;
    CFrame* frame = open(200, 100, parent.hwnd);
    ASSERT_NE(nullptr, frame);
    Win32::Frame* w = window(frame);
    parent.destroy();
    EXPECT_FALSE(w->alive());
    frame->invalidRect(CRect(0, 0, 20, 20));
    EXPECT_FALSE(frame->setSize(300, 300));
    CPoint where;
    EXPECT_FALSE(frame->getCurrentMouseLocation(where));
    pumpFor(30);
    frame->close();
}

TEST_F(Win32FrameTest, HundredFramesOpenAndClose) {
    for (int i = 0; i < 100; ++i) {
        CFrame* frame = open(100 + i, 80);
        ASSERT_NE(nullptr, frame) << i;
        if (i % 10 == 0)
            pumpFor(5);
        frame->close();
    }
    EXPECT_EQ(0, host.children());
}

TEST_F(Win32FrameTest, TimersFireOnTheMessageQueueUntilStopped) {
    Counter counter;
    auto timer = getPlatformFactory()->createTimer(&counter);
    ASSERT_NE(nullptr, timer);
    EXPECT_FALSE(timer->start(0));
    ASSERT_TRUE(timer->start(15));
    ASSERT_TRUE(pumpUntil([&] { return counter.fired >= 2; }, 2000));
    EXPECT_TRUE(timer->stop());
    EXPECT_FALSE(timer->stop());
    const int fired = counter.fired;
    pumpFor(60);
    EXPECT_EQ(fired, counter.fired);

    // A tick queued before the timer went away is dropped.
    ASSERT_TRUE(timer->start(1));
    Sleep(20);
    timer.reset();
    pumpFor(30);
    EXPECT_EQ(fired, counter.fired);
}

} // namespace
