/*
 * Keeps the lent loops in lending order, counting repeats, together with the running timers, and
 * moves timers between loops as loans start and end; the last loan in the list is the current
 * loop.
 */
#include "toolkit/platform/linux/run_loop_registry_linux.h"

#include <algorithm>

#include "toolkit/platform/linux/run_loop_timer_linux.h"

namespace VSTGUI {
namespace X11 {

// Only timers that are waiting for a loop move here; timers already on a loop stay where they are.
void RunLoopRegistry::lend(const SharedPointer<IRunLoop>& loop) {
    loops.push_back(loop);
    for (RunLoopTimer* timer : timers)
        if (!timer->loop())
            timer->moveTo(loop);
}

void RunLoopRegistry::giveBack(IRunLoop* loop) {
    const auto isLoop = [loop](const SharedPointer<IRunLoop>& l) { return l.get() == loop; };
    auto it = std::find_if(loops.begin(), loops.end(), isLoop);
    if (it == loops.end())
        return;
    // The registry's reference keeps the loop alive until its timers have left it.
    const SharedPointer<IRunLoop> leaving = *it;
    loops.erase(it);
    // A loop lent more than once keeps its timers until its last loan ends.
    if (std::any_of(loops.begin(), loops.end(), isLoop))
        return;
    // Taken after the erase, so the leaving loop cannot be chosen; it is null when no loan is
    // left, and the timers then wait.
    const SharedPointer<IRunLoop> next = current();
    for (RunLoopTimer* timer : timers)
        if (timer->loop() == loop)
            timer->moveTo(next);
}

SharedPointer<IRunLoop> RunLoopRegistry::current() const {
    return loops.empty() ? SharedPointer<IRunLoop>() : loops.back();
}

void RunLoopRegistry::join(RunLoopTimer* timer) {
    // A repeated join is ignored, so no timer is listed or moved twice.
    if (std::find(timers.begin(), timers.end(), timer) == timers.end())
        timers.push_back(timer);
}

void RunLoopRegistry::leave(RunLoopTimer* timer) {
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
}

} // namespace X11
} // namespace VSTGUI
