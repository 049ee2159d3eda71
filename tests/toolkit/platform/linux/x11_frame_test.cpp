// Frames in real X11 windows on a private Xvfb display, driven by a test run loop.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "../../testviews.h"
#include "../paint_scene.h"
#include "host_window.h"
#include "test_run_loop.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/headless/headlessplatform.h"
#include "toolkit/platform/linux/x11_frame_config.h"
#include "toolkit/platform/linux/x11_frame_linux.h"
#include "toolkit/platform/nativeplatform.h"
#include "toolkit/vstguiinit.h"
#include "xvfb_server.h"

namespace {

using namespace VSTGUI;
using tovrin::test::HostWindow;
using tovrin::test::patienceMs;
using tovrin::test::TestRunLoop;
using tovrin::test::XvfbServer;

// Each test gets the shared Xvfb display, the native platform from init, a fresh host window on
// its own connection, and a config that points frames at loop.
class X11FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, XvfbServer::shared());
        VSTGUI::init(nullptr);
        ASSERT_NE(nullptr, getPlatformFactory());
        host = std::make_unique<HostWindow>();
        ASSERT_TRUE(host->ok());
        config.runLoop = loop;
        // This is read after the host has connected, so it counts the host and any other clients;
        // a frame's open connection shows as one above it.
        baselineClients = host->clientCount();
    }
    void TearDown() override {
        VSTGUI::exit();
        // exit must take away the platform that init installed.
        EXPECT_EQ(nullptr, getPlatformFactory());
    }

    // A frame of `width` x `height` opened in the host window; null when open failed.
    CFrame* open(CCoord width = 200, CCoord height = 100, IPlatformFrameConfig* cfg = nullptr,
                 PlatformType type = PlatformType::kX11EmbedWindowID) {
        auto* frame = new CFrame(CRect(0, 0, width, height), nullptr);
        if (frame->open(host->parent(), type, cfg ? cfg : &config))
            return frame;
        // On failure the frame is released here, so callers see only null.
        frame->forget();
        return nullptr;
    }
    static X11::Frame* window(CFrame* frame) {
        // Null when the frame has no platform frame or it is not an X11 one.
        return dynamic_cast<X11::Frame*>(frame->getPlatformFrame());
    }
    // Waits for the window to be mapped and its first full repaint to be done; says what is
    // missing when it does not come.
    ::testing::AssertionResult settle(CFrame* frame) {
        X11::Frame* w = window(frame);
        // Three conditions must hold: the window is viewable, which needs a mapped parent as well;
        // no damage is pending; and at least one paint has finished.
        if (loop->runUntil(
                [&] {
                    return host->viewable(w->window()) && w->pendingRects().empty() &&
                           w->paintCount() > 0;
                },
                patienceMs))
            return ::testing::AssertionSuccess();
        // Listing the state of each condition tells which part of the wait failed.
        return ::testing::AssertionFailure()
               << "viewable " << host->viewable(w->window()) << ", alive " << w->alive()
               << ", paints " << w->paintCount() << ", pending " << w->pendingRects().size()
               << ", loop timers " << loop->timers() << ", handlers " << loop->eventHandlers();
    }
    // Nothing registered, nothing left on the server.
    void expectNothingLeft() {
        // The frame's descriptor and its timers are all gone from the loop.
        EXPECT_EQ(0u, loop->eventHandlers());
        EXPECT_EQ(0u, loop->timers());
        // No window of the frame remains under the host window.
        EXPECT_TRUE(host->children().empty());
        // The server notices a closed connection on its own time.
        EXPECT_TRUE(
            loop->runUntil([&] { return host->clientCount() == baselineClients; }, patienceMs))
            << host->clientCount() << " clients, " << baselineClients << " before";
    }

    std::unique_ptr<HostWindow> host;
    SharedPointer<TestRunLoop> loop = makeOwned<TestRunLoop>();
    X11::FrameConfig config;
    int baselineClients = 0;
};

TEST_F(X11FrameTest, OpensMappedChildOfTheHostWindowAndClosesWithoutTrace) {
    CFrame* frame = open(200, 100);
    ASSERT_NE(nullptr, frame);
    X11::Frame* w = window(frame);
    ASSERT_NE(nullptr, w);
    // The frame's window is the host window's only child.
    EXPECT_EQ(std::vector<xcb_window_t>{w->window()}, host->children());
    EXPECT_TRUE(frame->isActive()) << "an embedded X11 frame is active from creation";
    // One handler: the descriptor of the frame's own X connection.
    EXPECT_EQ(1u, loop->eventHandlers());

    ASSERT_TRUE(settle(frame)) << "maps itself once its XEMBED info is on the server";
    int width = 0, height = 0;
    // The server's window has the frame's size in pixels.
    ASSERT_TRUE(host->geometry(w->window(), width, height));
    EXPECT_EQ(200, width);
    EXPECT_EQ(100, height);
    EXPECT_TRUE(loop->runUntil([&] { return loop->timers() == 0; }, patienceMs))
        << "the repaint timer stops when nothing is left to paint";

    frame->close();
    expectNothingLeft();
}

TEST_F(X11FrameTest, PaintsTheViewTreeIntoTheWindow) {
    CFrame* frame = open(200, 100);
    ASSERT_NE(nullptr, frame);
    CViewContainer* box = toolkit_test::addPaintScene(frame);
    ASSERT_TRUE(settle(frame));
    const xcb_window_t w = window(frame)->window();
    // Samples a point inside the box, one outside it, and the bottom-right pixel of the 200 x 100
    // window.
    EXPECT_EQ(toolkit_test::frameColour, host->pixel(w, 5, 5));
    EXPECT_EQ(toolkit_test::boxColour, host->pixel(w, 20, 20));
    EXPECT_EQ(toolkit_test::frameColour, host->pixel(w, 199, 99));

    box->setBackgroundColor(CColor(0, 255, 0));
    box->invalid();
    // CColor(0, 255, 0) reads back as 0x00ff00.
    ASSERT_TRUE(loop->runUntil([&] { return host->pixel(w, 20, 20) == 0x00ff00u; }, patienceMs));
    EXPECT_TRUE(frame->setSize(300, 150));
    // After growing to 300 x 150, the new bottom-right pixel is painted in the frame colour.
    ASSERT_TRUE(loop->runUntil(
        [&] { return host->pixel(w, 299, 149) == toolkit_test::frameColour; }, patienceMs))
        << "the new area is painted";
    // The box keeps its new colour through the resize.
    EXPECT_EQ(0x00ff00u, host->pixel(w, 20, 20));
    frame->close();
}

// Events that XCB reads while the frame waits for a reply are handled on the repaint timer;
// what the frame asks of the server for them must still be sent, even with nothing to paint.
TEST_F(X11FrameTest, MapsItselfWhenItsXembedInfoArrivesWhileWaitingForAReply) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(settle(frame));
    // With the repaint timer gone, no timer makes the frame read events on its own.
    ASSERT_TRUE(loop->runUntil([&] { return loop->timers() == 0; }, patienceMs));
    const xcb_window_t w = window(frame)->window();
    xcb_connection_t* c = host->connection();
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_XEMBED_INFO"), nullptr);
    ASSERT_NE(nullptr, atom);
    // Two 32-bit values, XEMBED's version and flags, both 0.
    const uint32_t info[] = {0, 0};
    // The unmap and the property change each send the frame a notification.
    xcb_unmap_window(c, w);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom->atom, atom->atom, 32, 2, info);
    std::free(atom);
    ASSERT_FALSE(host->viewable(w)); // a round trip: both requests are done
    // A question the frame waits for: its answer comes after the two notifications.
    CPoint where;
    // The frame blocks on this reply, so XCB reads the two notifications first and holds them.
    frame->getCurrentMouseLocation(where);
    // The frame must map its window again from the held events alone.
    EXPECT_TRUE(loop->runUntil([&] { return host->viewable(w); }, patienceMs));
    frame->close();
}

TEST_F(X11FrameTest, TheEmbeddersFocusMessagesActivateTheFrame) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    const xcb_window_t w = window(frame)->window();
    constexpr uint32_t kFocusIn = 4, kFocusOut = 5;
    host->xembed(w, kFocusOut);
    // Focus goes out first because the frame is active from creation; only the change back to
    // active after FocusIn shows that the message took effect.
    EXPECT_TRUE(loop->runUntil([&] { return !frame->isActive(); }, patienceMs));
    host->xembed(w, kFocusIn);
    EXPECT_TRUE(loop->runUntil([&] { return frame->isActive(); }, patienceMs));
    frame->close();
}

TEST_F(X11FrameTest, RefusesWhatItCannotOpenAndLeavesNothingBehind) {
    X11::FrameConfig noLoop;
    struct Case {
        const char* what;
        void* parent;
        CRect size;
        IPlatformFrameConfig* config;
        PlatformType type;
    };
    const CRect ok(0, 0, 200, 100);
    // Each case has exactly one thing wrong and everything else valid, so each failure is tied to
    // that one thing.
    const Case cases[] = {
        {"no configuration", host->parent(), ok, nullptr, PlatformType::kX11EmbedWindowID},
        {"configuration without a run loop", host->parent(), ok, &noLoop,
         PlatformType::kX11EmbedWindowID},
        {"a Windows parent type", host->parent(), ok, &config, PlatformType::kHWND},
        {"a window id that does not exist", reinterpret_cast<void*>(uintptr_t{0x3fffff}), ok,
         &config, PlatformType::kX11EmbedWindowID},
        {"a pointer that is no window id", reinterpret_cast<void*>(uintptr_t{1} << 40), ok, &config,
         PlatformType::kX11EmbedWindowID},
        {"0 x 0", host->parent(), CRect(0, 0, 0, 0), &config, PlatformType::kX11EmbedWindowID},
        {"wider than X allows", host->parent(), CRect(0, 0, 40000, 100), &config,
         PlatformType::kX11EmbedWindowID},
        {"not a number", host->parent(), CRect(0, 0, NAN, 100), &config,
         PlatformType::kX11EmbedWindowID},
    };
    for (const Case& c : cases) {
        auto* frame = new CFrame(c.size, nullptr);
        EXPECT_FALSE(frame->open(c.parent, c.type, c.config)) << c.what;
        // A refused open leaves the frame without a platform frame.
        EXPECT_EQ(nullptr, frame->getPlatformFrame()) << c.what;
        frame->forget();
        // Checked after every case, so anything left behind is blamed on that case.
        expectNothingLeft();
    }
}

TEST_F(X11FrameTest, NoDisplayOrARefusedConnectionFailsOpen) {
    // Kept so DISPLAY can be restored after the cases change it.
    const std::string display = std::getenv("DISPLAY");
    // A socket that exists but takes no connections: connecting is refused.
    int refusing = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int number = 900;
    std::string path;
    // Looks for a display number from 900 to 999 whose socket file does not exist yet. If all of
    // them exist, bind below fails on the last path tried.
    for (; number < 1000; ++number) {
        path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (access(path.c_str(), F_OK) != 0)
            break;
    }
    snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // The socket is bound but never listens, so a connect to it is refused.
    ASSERT_EQ(0, bind(refusing, reinterpret_cast<sockaddr*>(&address), sizeof address));

    struct Case {
        const char* what;
        const char* display;
    };
    // The display name that leads to the socket just made.
    const std::string refusedDisplay = ":" + std::to_string(number);
    const Case cases[] = {
        {"DISPLAY unset", nullptr},
        {"DISPLAY empty", ""},
        {"a malformed DISPLAY", "no display here"},
        {"a refused connection", refusedDisplay.c_str()},
    };
    for (const Case& c : cases) {
        // Each case sets or removes DISPLAY before open, which reads it when connecting.
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        // open() forgets the frame itself when the open fails.
        EXPECT_EQ(nullptr, open()) << c.what;
        // No handler is left registered after a failed connection.
        EXPECT_EQ(0u, loop->eventHandlers()) << c.what;
    }
    // DISPLAY is restored for later tests. Closing the socket does not remove its file, so the
    // file is unlinked.
    setenv("DISPLAY", display.c_str(), 1);
    close(refusing);
    unlink(path.c_str());
    expectNothingLeft();
}

TEST_F(X11FrameTest, RepaintsAreBatchedOnTheSixteenMillisecondTimer) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(settle(frame));
    X11::Frame* w = window(frame);
    ASSERT_TRUE(loop->runUntil([&] { return loop->timers() == 0; }, patienceMs));
    const uint32_t before = w->paintCount();

    // Of four rectangles, the second lies inside the first and the fourth lies outside the window,
    // leaving two pending.
    frame->invalidRect(CRect(0, 0, 10, 10));
    frame->invalidRect(CRect(2, 2, 8, 8)); // covered by the first
    frame->invalidRect(CRect(50, 50, 60, 60));
    frame->invalidRect(CRect(-20, -20, -10, -10)); // outside the window: nothing to do
    EXPECT_EQ(2u, w->pendingRects().size());
    // A single timer serves all of the pending rectangles.
    EXPECT_EQ(1u, loop->timers());
    EXPECT_EQ(std::vector<uint64_t>{X11::Frame::kRepaintMs}, loop->timerIntervals());
    ASSERT_TRUE(loop->runUntil([&] { return w->paintCount() > before; }, patienceMs));
    EXPECT_EQ(before + 1, w->paintCount()) << "one pass for everything collected";
    EXPECT_TRUE(w->pendingRects().empty());

    // The Expose brings one more paint.
    host->expose(w->window());
    ASSERT_TRUE(loop->runUntil([&] { return w->paintCount() == before + 2; }, patienceMs))
        << "an expose repaints";
    frame->close();
    expectNothingLeft();
}

TEST_F(X11FrameTest, AValueChangeRepaintsOnce) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    auto* control = new toolkit_test::TestControl(CRect(10, 10, 50, 50));
    frame->addView(control);
    ASSERT_TRUE(settle(frame));
    X11::Frame* w = window(frame);
    const uint32_t before = w->paintCount();

    // Two idle calls after a single change must still give the control's rectangle only once.
    control->setValue(0.7f);
    frame->idle();
    frame->idle();
    EXPECT_EQ(std::vector<CRect>{CRect(10, 10, 50, 50)}, w->pendingRects());
    ASSERT_TRUE(loop->runUntil([&] { return w->paintCount() > before; }, patienceMs));
    EXPECT_TRUE(w->pendingRects().empty());
    ASSERT_TRUE(loop->runUntil([&] { return loop->timers() == 0; }, patienceMs))
        << "the repaint timer stops: no repaint without a change";
    // Exactly one paint for the change.
    EXPECT_EQ(before + 1, w->paintCount());
    frame->close();
}

TEST_F(X11FrameTest, ResizesTheWindowAndRefusesSizesItCannotMake) {
    CFrame* frame = open(200, 100);
    ASSERT_NE(nullptr, frame);
    X11::Frame* w = window(frame);
    // The server has the new size as soon as setSize returns, without the loop running.
    EXPECT_TRUE(frame->setSize(320, 240));
    int width = 0, height = 0;
    ASSERT_TRUE(host->geometry(w->window(), width, height));
    EXPECT_EQ(320, width);
    EXPECT_EQ(240, height);
    // The whole resized area is pending.
    EXPECT_EQ(std::vector<CRect>{CRect(0, 0, 320, 240)}, w->pendingRects());

    // A zero size and a side of 40000 are refused, and both the view size and the window stay as
    // they were.
    for (const CPoint& bad : {CPoint(0, 0), CPoint(40000, 10), CPoint(10, 40000)}) {
        EXPECT_FALSE(frame->setSize(bad.x, bad.y)) << bad.x << " x " << bad.y;
        EXPECT_EQ(CRect(0, 0, 320, 240), frame->getViewSize());
        ASSERT_TRUE(host->geometry(w->window(), width, height));
        EXPECT_EQ(320, width);
    }
    frame->close();
    expectNothingLeft();
}

TEST_F(X11FrameTest, OpensAndClosesAtTheLargestEditorSize) {
    CFrame* frame = open(15360, 8640);
    ASSERT_NE(nullptr, frame);
    int width = 0, height = 0;
    ASSERT_TRUE(host->geometry(window(frame)->window(), width, height));
    EXPECT_EQ(15360, width);
    EXPECT_EQ(8640, height);
    frame->close();
    expectNothingLeft();
}

TEST_F(X11FrameTest, SurvivesTheParentWindowVanishing) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(settle(frame));
    X11::Frame* w = window(frame);
    frame->invalidRect(CRect(0, 0, 20, 20));
    // Destroying the host window also destroys the frame's child window in the server.
    host->destroy();
    // The loop has to run for the frame to notice.
    ASSERT_TRUE(loop->runUntil([&] { return !w->alive(); }, patienceMs));
    EXPECT_EQ(0u, loop->timers()) << "nothing left to paint into";
    // From here on, damage is dropped and resize and pointer queries are refused.
    frame->invalidRect(CRect(0, 0, 20, 20));
    EXPECT_TRUE(w->pendingRects().empty());
    EXPECT_FALSE(frame->setSize(300, 300));
    CPoint where;
    EXPECT_FALSE(frame->getCurrentMouseLocation(where));
    // Gives a stale timer or event the time to call into the dead frame.
    loop->runFor(40);
    frame->close();
    EXPECT_EQ(0u, loop->eventHandlers());
    // The frame's connection must still close.
    EXPECT_TRUE(loop->runUntil([&] { return host->clientCount() == baselineClients; }, patienceMs));
}

TEST_F(X11FrameTest, NoCallbackAfterCloseWithATimerAndAnEventPending) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(settle(frame));
    X11::Frame* w = window(frame);
    frame->invalidRect(CRect(0, 0, 20, 20)); // timer registered
    host->expose(w->window());               // an event on its way
    ASSERT_EQ(1u, loop->timers());
    frame->close();
    // Close unregisters everything at once, even with a timer and an Expose still pending.
    EXPECT_EQ(0u, loop->eventHandlers());
    EXPECT_EQ(0u, loop->timers());
    loop->runFor(50); // a callback into the freed frame would fail under a memory checker
    expectNothingLeft();
}

TEST_F(X11FrameTest, HundredFramesOpenAndCloseWithoutTrace) {
    for (int i = 0; i < 100; ++i) {
        CFrame* frame = open(100 + i, 80);
        ASSERT_NE(nullptr, frame) << i;
        // Every tenth frame is waited on until painted, so frames close both before and after
        // their first map and paint.
        if (i % 10 == 0) {
            ASSERT_TRUE(settle(frame)) << i;
        }
        frame->close();
    }
    expectNothingLeft();
}

TEST_F(X11FrameTest, ReportsPointerPositionAndModifiers) {
    CFrame* frame = open();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(settle(frame));
    // Warps the pointer to (30, 40) in the frame's window from the host's connection; the flush
    // sends it, since no reply comes.
    xcb_warp_pointer(host->connection(), XCB_WINDOW_NONE, window(frame)->window(), 0, 0, 0, 0, 30,
                     40);
    xcb_flush(host->connection());
    CPoint where;
    // The warp travels on another connection, so the loop runs until the frame reports the new
    // position.
    ASSERT_TRUE(loop->runUntil(
        [&] { return frame->getCurrentMouseLocation(where) && where == CPoint(30, 40); },
        patienceMs));
    Modifiers held;
    EXPECT_TRUE(window(frame)->getCurrentModifiers(held));
    // Nothing is pressed on the test display, so no modifiers are reported.
    EXPECT_TRUE(held.empty());
    frame->close();
}

TEST(NativePlatform, InitInstallsItUnlessAPlatformIsInstalled) {
    {
        // A headless platform is installed for this scope.
        ScopedHeadlessPlatform headless;
        ASSERT_NE(nullptr, headless.platform());
        // init leaves an already installed platform in place.
        VSTGUI::init(nullptr);
        EXPECT_EQ(headless.platform(), getPlatformFactory()) << "a test's platform stays";
        VSTGUI::exit();
        EXPECT_EQ(headless.platform(), getPlatformFactory()) << "exit removes only its own";
    }
    // With no platform installed, init puts in the native one.
    VSTGUI::init(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<IPlatformFactory*>(getPlatformFactory()));
    // A timer needs a callback, so a null callback gives no timer.
    EXPECT_EQ(nullptr, getPlatformFactory()->createTimer(nullptr));
    VSTGUI::exit();
    // exit removes the platform it installed.
    EXPECT_EQ(nullptr, getPlatformFactory());
}

} // namespace
