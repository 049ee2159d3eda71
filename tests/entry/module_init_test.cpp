/*
 * Tests that initModule and exitModule run the registered ModuleHooks only on the outermost load
 * and unload. Two hook pairs append markers to one shared string, which shows the initialisers run
 * in registration order and the exit hooks in reverse. A flag lets the second initialiser fail.
 */
#include "entry/module_init.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrin {
namespace {

// Shared by both tests, so each one clears it first.
std::string events;
bool secondInitSucceeds = true;

// The comma operator appends the marker, then yields the result.
bool initFirst() {
    return events += "+1", true;
}
bool initSecond() {
    return events += "+2", secondInitSucceeds;
}
bool exitFirst() {
    return events += "-1", true;
}
bool exitSecond() {
    return events += "-2", true;
}

// Namespace-scope objects, constructed before any test runs, so both hooks are in place for the
// first initModule.
const ModuleHooks first(initFirst, exitFirst);
const ModuleHooks second(initSecond, exitSecond);

TEST(ModuleInit, OutermostLoadAndUnloadRunTheHooks) {
    events.clear();
    EXPECT_TRUE(initModule());
    EXPECT_TRUE(initModule());
    EXPECT_EQ(events, "+1+2");
    EXPECT_TRUE(exitModule());
    EXPECT_EQ(events, "+1+2");
    EXPECT_TRUE(exitModule());
    EXPECT_EQ(events, "+1+2-2-1");
    // An unload with no load outstanding answers false and runs no hook.
    EXPECT_FALSE(exitModule());
    EXPECT_EQ(events, "+1+2-2-1");

    // An unbalanced unload does not keep the next load from setting up.
    EXPECT_TRUE(initModule());
    EXPECT_EQ(events, "+1+2-2-1+1+2");
    EXPECT_TRUE(exitModule());
}

TEST(ModuleInit, FailingInitialiserFailsTheLoadButAllRun) {
    events.clear();
    secondInitSucceeds = false;
    EXPECT_FALSE(initModule());
    EXPECT_EQ(events, "+1+2");
    EXPECT_TRUE(exitModule());
    // Restored so any later load sees a succeeding initialiser.
    secondInitSucceeds = true;
}

} // namespace
} // namespace tovrin
