#include "toolkit/platform/win32/win32_timer_win32.h"

#include <map>

namespace VSTGUI {
namespace Win32 {
namespace {

// Running timers by id. A WM_TIMER already queued when its timer stopped finds no entry
// and is dropped.
std::map<UINT_PTR, Timer*>& runningTimers() {
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}

} // namespace

bool Timer::start(uint32_t periodMs) {
    if (periodMs == 0)
        return false;
    stop();
    const UINT_PTR newId = SetTimer(nullptr, 0, periodMs, &Timer::onTimer);
    if (newId == 0)
        return false;
    id = newId;
    runningTimers()[id] = this;
    return true;
}

bool Timer::stop() {
    if (id == 0)
        return false;
    KillTimer(nullptr, id);
    runningTimers().erase(id);
    id = 0;
    return true;
}

void CALLBACK Timer::onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = runningTimers().find(id);
    if (found != runningTimers().end())
        found->second->callback->fire();
}

} // namespace Win32
} // namespace VSTGUI
