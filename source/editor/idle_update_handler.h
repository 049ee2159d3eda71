// Delivers the VST 3 SDK's deferred change notifications every 33 ms while at least one editor
// is open in the process. Editors call start() when they open and stop() when they close; the
// first start creates the shared timer and the last stop releases it; the module's exit releases
// it too, should a host unload the module with an editor still open. The timer runs on the run
// loop of an open editor. The user count is atomic; the timer itself is made and released on
// the user-interface thread.
#pragma once

#include <cstdint>

namespace tovrin {

class IdleUpdateHandler {
public:
    static void start();
    // Ignored when no user is counted.
    static void stop();
    // Releases the timer and forgets every user; stop() is then ignored. For the module's
    // exit, before the toolkit goes.
    static void shutdown();
    // The number of editors that have started and not yet stopped.
    static std::uint32_t users();
    // Whether the shared timer exists and runs.
    static bool isRunning();
};

} // namespace tovrin
