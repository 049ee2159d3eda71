// A platform timer driven by a host run loop. start() registers with the loop the registry
// offers at that moment and fails while there is none. While it runs, the registry moves it
// when its loop's frame closes: to another open frame's loop, or to none until a frame opens
// (it then does not fire). Main (user-interface) thread only.
#pragma once

#include "toolkit/platform/iplatformtimer.h"
#include "toolkit/platform/linux/run_loop_registry_linux.h"

namespace VSTGUI {
namespace X11 {

class RunLoopTimer final : public IPlatformTimer, private ITimerHandler {
public:
    RunLoopTimer(RunLoopRegistry& registry, IPlatformTimerCallback* callback)
        : registry(registry), callback(callback) {}
    ~RunLoopTimer() override { stop(); }

    // Restarts with the new period when already running.
    bool start(uint32_t periodMs) override;
    bool stop() override;

    // The loop it is registered with; null while stopped or waiting for a loop.
    IRunLoop* loop() const { return currentLoop.get(); }
    // Leaves its loop for `next` (may be null: wait). Only for a running timer.
    void moveTo(const SharedPointer<IRunLoop>& next);

private:
    void onTimer() override;

    RunLoopRegistry& registry;
    IPlatformTimerCallback* callback;
    uint32_t period = 0;                 // non-zero while running
    SharedPointer<IRunLoop> currentLoop; // set while running on a loop
};

} // namespace X11
} // namespace VSTGUI
