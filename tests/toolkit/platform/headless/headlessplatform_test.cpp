/*
 * Tests the headless platform: only one ScopedHeadlessPlatform installs its factory at a time, and
 * its clock, moved on only by advanceTime, fires started timers in time order at each multiple of
 * their period. Callback turns a lambda into a timer callback, so a test can log each firing with
 * the tick count at that moment.
 */
#include "toolkit/platform/headless/headlessplatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

class Callback : public IPlatformTimerCallback {
public:
    Callback(std::function<void()> onFire) : onFire(std::move(onFire)) {}
    void fire() override { onFire(); }

private:
    std::function<void()> onFire;
};

} // namespace

TEST(HeadlessPlatform, OneFactoryAtATime) {
    ScopedHeadlessPlatform first;
    ASSERT_NE(nullptr, first.platform());
    EXPECT_EQ(first.platform(), getPlatformFactory());
    // The first scope still holds the installed factory, so this one gets none, and installing
    // null while it is held fails and leaves the first in place.
    ScopedHeadlessPlatform second;
    EXPECT_EQ(nullptr, second.platform());
    EXPECT_FALSE(installPlatformFactory(nullptr));
    EXPECT_EQ(first.platform(), getPlatformFactory());
}

TEST(HeadlessPlatform, TimersFireInTimeOrderAtTheirPeriod) {
    ScopedHeadlessPlatform platform;
    std::vector<std::string> log;
    Callback fast([&] { log.push_back("fast@" + std::to_string(platform->getTicks())); });
    Callback slow([&] { log.push_back("slow@" + std::to_string(platform->getTicks())); });
    auto fastTimer = platform->createTimer(&fast);
    auto slowTimer = platform->createTimer(&slow);
    // A period of zero is refused, so the timer only runs once it is started with 30.
    EXPECT_FALSE(fastTimer->start(0));
    ASSERT_TRUE(fastTimer->start(30));
    ASSERT_TRUE(slowTimer->start(50));
    // Over 100 ticks fast fires at 30, 60 and 90 and slow at 50 and 100, and the log keeps that
    // time order.
    platform->advanceTime(100);
    EXPECT_EQ((std::vector<std::string>{"fast@30", "slow@50", "fast@60", "fast@90", "slow@100"}),
              log);
    EXPECT_EQ(100u, platform->getTicks());
    EXPECT_TRUE(slowTimer->stop());
    EXPECT_FALSE(slowTimer->stop());
    // Only the fast timer is still running once slow is stopped.
    EXPECT_EQ(1u, platform->runningTimers());
}

TEST(HeadlessPlatform, TimersMayStopOrDestroyThemselvesWhileFiring) {
    ScopedHeadlessPlatform platform;
    int fired = 0;
    std::unique_ptr<IPlatformTimer> timer;
    Callback once([&] {
        ++fired;
        // The timer is destroyed from inside its own fire, and advancing on to 100 must neither
        // fire it again nor leave it counted as running.
        timer.reset();
    });
    timer = platform->createTimer(&once);
    timer->start(10);
    platform->advanceTime(100);
    EXPECT_EQ(1, fired);
    EXPECT_EQ(0u, platform->runningTimers());
}
