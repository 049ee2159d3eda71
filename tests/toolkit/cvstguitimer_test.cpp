/*
 * Checks CVSTGUITimer against a headless platform whose clock only moves when a test advances it
 * by hand: periodic firing, the results of start and stop, target notification, changing the
 * period, callbacks that stop or release their own timer, and timers made with no platform
 * present. The fixture keeps a ScopedHeadlessPlatform alive for the whole test. recordingTimer
 * logs the platform clock at every fire, so the expected lists are the times of the ticks.
 */
#include "toolkit/cvstguitimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/platform/headless/headlessplatform.h"

using namespace VSTGUI;

namespace {

struct TimerTest : ::testing::Test {
    // A callback timer that records the clock at each tick.
    CVSTGUITimer* recordingTimer(uint32_t period, bool start = true) {
        return new CVSTGUITimer([this](CVSTGUITimer*) { ticks.push_back(platform->getTicks()); },
                                period, start);
    }
    ScopedHeadlessPlatform platform;
    std::vector<uint64_t> ticks;
};

struct Target : CBaseObject {
    // Messages other than the timer message are reported as unknown and not recorded. The timer
    // message records its sender.
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
        if (message != CVSTGUITimer::kMsgTimer)
            return kMessageUnknown;
        senders.push_back(sender);
        return kMessageNotified;
    }
    std::vector<CBaseObject*> senders;
};

} // namespace

TEST_F(TimerTest, FiresEveryPeriodUntilStopped) {
    CVSTGUITimer* timer = recordingTimer(100);
    EXPECT_TRUE(timer->isRunning());
    platform->advanceTime(350);
    // With a period of 100, advancing 350 fires at 100, 200 and 300.
    EXPECT_EQ((std::vector<uint64_t>{100, 200, 300}), ticks);

    // start on a running timer returns true and does not reset its phase, so the next tick still
    // comes at 400, which falls within the 410 reached here.
    EXPECT_TRUE(timer->start()); // running already: keeps its phase
    platform->advanceTime(60);
    EXPECT_EQ(400u, ticks.back());

    EXPECT_TRUE(timer->stop());
    // A second stop returns false because the timer is no longer running.
    EXPECT_FALSE(timer->stop());
    platform->advanceTime(1000);
    EXPECT_EQ(4u, ticks.size());
    timer->forget();
    EXPECT_EQ(0u, platform->runningTimers());
}

TEST_F(TimerTest, ATargetTimerWaitsForStartAndIsNotifiedWithTheTimerMessage) {
    Target target;
    // A timer made with a target and no start argument stays idle until start. After starting at
    // 1000, advancing 600 with a period of 300 notifies twice, each time with the timer as sender.
    auto* timer = new CVSTGUITimer(&target, 300);
    platform->advanceTime(1000);
    EXPECT_TRUE(target.senders.empty());
    EXPECT_TRUE(timer->start());
    platform->advanceTime(600);
    EXPECT_EQ((std::vector<CBaseObject*>{timer, timer}), target.senders);
    timer->forget();
}

TEST_F(TimerTest, NewPeriodAppliesFromNowAndOnlyToARunningTimer) {
    CVSTGUITimer* timer = recordingTimer(100);
    platform->advanceTime(150);
    // At time 150, asking for the same period returns false. A new period returns true and counts
    // from now, so the next ticks come at 150 + 300 = 450 and 750, the end of the advance.
    EXPECT_FALSE(timer->setFireTime(100));
    EXPECT_TRUE(timer->setFireTime(300));
    EXPECT_EQ(300u, timer->getFireTime());
    platform->advanceTime(600);
    EXPECT_EQ((std::vector<uint64_t>{100, 450, 750}), ticks);

    timer->stop();
    // A new period is accepted on a stopped timer, but it does not start the timer.
    EXPECT_TRUE(timer->setFireTime(50));
    EXPECT_FALSE(timer->isRunning());
    timer->forget();
}

TEST_F(TimerTest, ATickMayStopOrReleaseItsTimer) {
    int calls = 0;
    auto* stopping = new CVSTGUITimer([&](CVSTGUITimer* t) {
        ++calls;
        t->stop();
    });
    auto* releasing = new CVSTGUITimer([&](CVSTGUITimer* t) {
        ++calls;
        t->forget();
    });
    auto* restarting = new CVSTGUITimer([&](CVSTGUITimer* t) {
        ++calls;
        t->setFireTime(t->getFireTime() + 100);
    });
    // The restarting timer lengthens its period by 100 at each tick. After firing at 100 it waits
    // 200 and fires at 300, then waits 300 and fires at 600; its next tick would be at 1000, past
    // 900.
    platform->advanceTime(900);
    // 100: all three; then only the restarting one, at 300 and 600.
    EXPECT_EQ(5, calls);
    // Only the restarting timer is still running. The releasing timer already called forget on
    // itself in its tick, so it is not released again.
    EXPECT_EQ(1u, platform->runningTimers());
    stopping->forget();
    restarting->forget();
    (void)releasing;
    EXPECT_EQ(0u, platform->runningTimers());
}

// With no platform in place, a timer neither runs nor starts.
TEST(TimerWithoutPlatform, CannotStart) {
    auto* timer = new CVSTGUITimer([](CVSTGUITimer*) {});
    EXPECT_FALSE(timer->isRunning());
    EXPECT_FALSE(timer->start());
    timer->forget();

    ScopedHeadlessPlatform platform;
    auto* idle = new CVSTGUITimer([](CVSTGUITimer*) {}, 0);
    EXPECT_FALSE(idle->isRunning()); // a period of 0 never fires
    idle->forget();
}
