// A platform timer driven by a host run loop. start() registers with the loop the registry
// offers at that moment and fails while there is none; the timer stays with that loop until
// it stops, so frames closing meanwhile do not strand it. Main (user-interface) thread only.
#pragma once

#include "toolkit/platform/iplatformtimer.h"
#include "toolkit/platform/linux/run_loop_registry_linux.h"

namespace VSTGUI {
namespace X11 {

class RunLoopTimer final : public IPlatformTimer, private ITimerHandler {
public:
    RunLoopTimer(const RunLoopRegistry& registry, IPlatformTimerCallback* callback)
        : registry(registry), callback(callback) {}
    ~RunLoopTimer() override { stop(); }

    // Restarts with the new period when already running.
    bool start(uint32_t periodMs) override;
    bool stop() override;

private:
    void onTimer() override;

    const RunLoopRegistry& registry;
    IPlatformTimerCallback* callback;
    SharedPointer<IRunLoop> loop; // set while running
};

} // namespace X11
} // namespace VSTGUI
