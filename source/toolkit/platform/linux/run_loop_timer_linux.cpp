#include "toolkit/platform/linux/run_loop_timer_linux.h"

namespace VSTGUI {
namespace X11 {

bool RunLoopTimer::start(uint32_t periodMs) {
    if (periodMs == 0)
        return false;
    stop();
    SharedPointer<IRunLoop> candidate = registry.current();
    if (!candidate || !candidate->registerTimer(periodMs, this))
        return false;
    loop = std::move(candidate);
    return true;
}

bool RunLoopTimer::stop() {
    if (!loop)
        return false;
    SharedPointer<IRunLoop> old = std::move(loop);
    old->unregisterTimer(this);
    return true;
}

void RunLoopTimer::onTimer() {
    if (loop)
        callback->fire();
}

} // namespace X11
} // namespace VSTGUI
