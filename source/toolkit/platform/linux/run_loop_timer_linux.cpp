/*
 * Registers the timer as a handler with the loop the registry currently offers, records that loop
 * and the period while running, and unregisters on stop, on a move, or on destruction.
 */
#include "toolkit/platform/linux/run_loop_timer_linux.h"

namespace VSTGUI {
namespace X11 {

bool RunLoopTimer::start(uint32_t periodMs) {
    if (periodMs == 0)
        return false;
    // Stopping first means a restart never leaves a registration behind on the old loop.
    stop();
    SharedPointer<IRunLoop> candidate = registry.current();
    if (!candidate || !candidate->registerTimer(periodMs, this))
        return false;
    currentLoop = std::move(candidate);
    period = periodMs;
    registry.join(this);
    return true;
}

bool RunLoopTimer::stop() {
    if (period == 0)
        return false;
    registry.leave(this);
    period = 0;
    if (currentLoop) {
        // currentLoop is cleared before the unregister call, so loop() already reports none while
        // that call runs.
        SharedPointer<IRunLoop> old = std::move(currentLoop);
        old->unregisterTimer(this);
    }
    return true;
}

void RunLoopTimer::moveTo(const SharedPointer<IRunLoop>& next) {
    if (period == 0)
        return;
    if (currentLoop) {
        SharedPointer<IRunLoop> old = std::move(currentLoop);
        old->unregisterTimer(this);
    }
    if (next && next->registerTimer(period, this))
        currentLoop = next;
}

void RunLoopTimer::onTimer() {
    // A timer waiting for a loop does not pass calls on to its callback.
    if (currentLoop)
        callback->fire();
}

} // namespace X11
} // namespace VSTGUI
