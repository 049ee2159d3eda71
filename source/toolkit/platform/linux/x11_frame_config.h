// How a Linux host's run loop reaches the toolkit. Linux has no process-wide event loop, so
// the X connection's descriptor and every timer are registered with the host's loop, which
// the editor wraps in an X11::IRunLoop and hands to CFrame::open inside an X11::FrameConfig.
// Without a run loop a frame cannot open and timers cannot start.
// Main (user-interface) thread only; the loop calls handlers on that thread.
#pragma once

#include <cstdint>

#include "toolkit/ireference.h"
#include "toolkit/platform/iplatformframe.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {
namespace X11 {

// Called when a registered file descriptor is readable.
class IEventHandler {
public:
    virtual void onEvent() = 0;

protected:
    virtual ~IEventHandler() = default;
};

// Called once per period of a registered timer.
class ITimerHandler {
public:
    virtual void onTimer() = 0;

protected:
    virtual ~ITimerHandler() = default;
};

// The host's loop. Each handler is registered at most once at a time and is unregistered by
// the same pointer; a loop must not call a handler after its unregister call returned.
// Results are true on success.
class IRunLoop : virtual public IReference {
public:
    virtual bool registerEventHandler(int fd, IEventHandler* handler) = 0;
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
    virtual bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

// The configuration a Linux frame needs: the run loop (required).
struct FrameConfig : IPlatformFrameConfig {
    SharedPointer<IRunLoop> runLoop;
};

} // namespace X11
} // namespace VSTGUI
