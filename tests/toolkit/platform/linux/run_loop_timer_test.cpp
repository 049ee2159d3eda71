// Platform timers on the host's run loop, through the native Linux platform.
#include <gtest/gtest.h>

#include <memory>

#include "host_window.h"
#include "test_run_loop.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/linux/x11_frame_config.h"
#include "toolkit/platform/platformfactory.h"
#include "toolkit/vstguiinit.h"
#include "xvfb_server.h"

namespace {

using namespace VSTGUI;
using tovrin::test::HostWindow;
using tovrin::test::patienceMs;
using tovrin::test::TestRunLoop;
using tovrin::test::XvfbServer;

// Counts ticks. Tests compare the count before and after a stretch of loop time to tell whether
// the timer ran.
struct Counter : IPlatformTimerCallback {
    void fire() override { ++fired; }
    int fired = 0;
};

class RunLoopTimerTest : public ::testing::Test {
protected:
    // Each test gets the shared Xvfb display, the native platform, a fresh host window, and a
    // config that points every frame opened with it at loop.
    void SetUp() override {
        ASSERT_NE(nullptr, XvfbServer::shared());
        VSTGUI::init(nullptr);
        host = std::make_unique<HostWindow>();
        ASSERT_TRUE(host->ok());
        config.runLoop = loop;
    }
    // Only exit here, because each test closes its own frames first.
    void TearDown() override { VSTGUI::exit(); }

    CFrame* openFrame() {
        auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
        // This is EXPECT rather than ASSERT because gtest's fatal assertions work only in
        // functions returning void.
        EXPECT_TRUE(frame->open(host->parent(), PlatformType::kX11EmbedWindowID, &config));
        return frame;
    }

    std::unique_ptr<HostWindow> host;
    SharedPointer<TestRunLoop> loop = makeOwned<TestRunLoop>();
    X11::FrameConfig config;
    Counter counter;
};

TEST_F(RunLoopTimerTest, CannotStartWithoutARunLoop) {
    // The timer is made here, but it can only find a loop to run on through an open frame.
    auto timer = getPlatformFactory()->createTimer(&counter);
    ASSERT_NE(nullptr, timer);
    EXPECT_FALSE(timer->start(10)) << "no frame is open, so no loop is known";
    // Stopping a timer that never started reports false.
    EXPECT_FALSE(timer->stop());
}

TEST_F(RunLoopTimerTest, FiresOnTheLoopUntilStopped) {
    CFrame* frame = openFrame();
    // Waiting until the loop has no timers lets the frame's repaint timer finish, so the intervals
    // checked below belong to this timer alone.
    ASSERT_TRUE(loop->runUntil([&] { return loop->timers() == 0; }, patienceMs))
        << "first paint done";
    auto timer = getPlatformFactory()->createTimer(&counter);
    // A zero period is refused.
    EXPECT_FALSE(timer->start(0));
    ASSERT_TRUE(timer->start(25));
    EXPECT_EQ((std::vector<uint64_t>{25}), loop->timerIntervals());
    // Two ticks show that it repeats rather than firing once.
    ASSERT_TRUE(loop->runUntil([&] { return counter.fired >= 2; }, patienceMs));

    ASSERT_TRUE(timer->start(40)) << "a running timer restarts with the new period";
    // There is still one entry: a restart replaces the registration instead of adding a second.
    EXPECT_EQ((std::vector<uint64_t>{40}), loop->timerIntervals());

    EXPECT_TRUE(timer->stop());
    // A second stop finds nothing to stop.
    EXPECT_FALSE(timer->stop());
    const int fired = counter.fired;
    // 60 ms is longer than the last 40 ms period, so any leftover registration would have ticked.
    loop->runFor(60);
    EXPECT_EQ(fired, counter.fired);
    EXPECT_TRUE(loop->timerIntervals().empty());
    frame->close();
}

// Each frame on a loop of its own, as a host that gives every window its own loop does: a
// timer runs on the loop of the frame opened last, and no timer stays on the loop of a closed
// frame, whose host may free it with the window.
TEST_F(RunLoopTimerTest, FollowsTheOpenFramesAndLeavesTheLoopOfAClosedOne) {
    CFrame* first = openFrame();
    auto secondLoop = makeOwned<TestRunLoop>();
    X11::FrameConfig secondConfig;
    secondConfig.runLoop = secondLoop;
    auto* second = new CFrame(CRect(0, 0, 100, 100), nullptr);
    ASSERT_TRUE(second->open(host->parent(), PlatformType::kX11EmbedWindowID, &secondConfig));
    // Both loops run until their frames' first paints are done, so only the platform timer is left
    // on either.
    ASSERT_TRUE(loop->runUntil([&] { return loop->timers() == 0; }, patienceMs));
    ASSERT_TRUE(secondLoop->runUntil([&] { return secondLoop->timers() == 0; }, patienceMs));

    auto timer = getPlatformFactory()->createTimer(&counter);
    ASSERT_TRUE(timer->start(10));
    EXPECT_EQ((std::vector<uint64_t>{10}), secondLoop->timerIntervals()) << "the newest frame's";
    EXPECT_TRUE(loop->timerIntervals().empty());

    second->close();
    EXPECT_EQ(0u, secondLoop->timers() + secondLoop->eventHandlers()) << "nothing left there";
    EXPECT_EQ((std::vector<uint64_t>{10}), loop->timerIntervals()) << "moved to the open frame";
    // It keeps ticking on its new loop.
    ASSERT_TRUE(loop->runUntil([&] { return counter.fired >= 1; }, patienceMs));

    first->close();
    EXPECT_EQ(0u, loop->timers() + loop->eventHandlers());
    const int fired = counter.fired;
    // Four 10 ms periods pass with no frame open.
    loop->runFor(40);
    EXPECT_EQ(fired, counter.fired) << "no loop, no ticks";

    // A frame opening later takes the waiting timer on.
    CFrame* third = openFrame();
    // The waiting timer resumes on loop once the third frame opens there.
    ASSERT_TRUE(loop->runUntil([&] { return counter.fired > fired; }, patienceMs));
    EXPECT_TRUE(timer->stop());
    // The new frame's own repaint timer must end too before the final check.
    EXPECT_TRUE(loop->runUntil([&] { return loop->timers() == 0; }, patienceMs));
    third->close();
    // Destroying the stopped timer after the last close leaves loop with nothing registered.
    timer.reset();
    EXPECT_EQ(0u, loop->timers() + loop->eventHandlers());
}

} // namespace
