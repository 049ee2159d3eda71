/*
 * Adapts the toolkit's X11 run-loop calls onto the host's run loop. Each register call wraps the
 * toolkit handler in a reference-counted host-side object, hands that to the host and keeps it in
 * a per-kind vector, so that unregister can find it again by the toolkit's handler pointer. The
 * same handler pointer can be registered at most once per kind. The destructor unregisters and
 * releases whatever is still listed, then drops the host loop.
 */
#include "editor/host_run_loop_linux.h"

#include <algorithm>

namespace tovrin {

using namespace Steinberg;

// A host-side descriptor handler calling the toolkit's handler.
class HostRunLoop::EventWrapper final : public Linux::IEventHandler {
public:
    // The toolkit handler is held by plain pointer and called on every host callback, so it has to
    // stay alive while it is registered.
    explicit EventWrapper(VSTGUI::X11::IEventHandler* handler) : handler(handler) { FUNKNOWN_CTOR }
    virtual ~EventWrapper() = default;
    // The descriptor the host reports is not passed on; only onEvent() is called.
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { handler->onEvent(); }
    DECLARE_FUNKNOWN_METHODS
    VSTGUI::X11::IEventHandler* const handler;
};
IMPLEMENT_FUNKNOWN_METHODS(HostRunLoop::EventWrapper, Linux::IEventHandler,
                           Linux::IEventHandler::iid)

// A host-side timer handler calling the toolkit's handler.
class HostRunLoop::TimerWrapper final : public Linux::ITimerHandler {
public:
    explicit TimerWrapper(VSTGUI::X11::ITimerHandler* handler) : handler(handler) { FUNKNOWN_CTOR }
    virtual ~TimerWrapper() = default;
    void PLUGIN_API onTimer() override { handler->onTimer(); }
    DECLARE_FUNKNOWN_METHODS
    VSTGUI::X11::ITimerHandler* const handler;
};
IMPLEMENT_FUNKNOWN_METHODS(HostRunLoop::TimerWrapper, Linux::ITimerHandler,
                           Linux::ITimerHandler::iid)

namespace {

// Removes the wrapper of `handler` from `wrappers` and returns it, or null.
template <typename Wrapper, typename Handler>
Wrapper* takeWrapper(std::vector<Wrapper*>& wrappers, Handler* handler) {
    // Linear search by handler pointer; registration refuses duplicates, so the first match is the
    // only one.
    auto found = std::find_if(wrappers.begin(), wrappers.end(),
                              [handler](const Wrapper* w) { return w->handler == handler; });
    if (found == wrappers.end())
        return nullptr;
    Wrapper* wrapper = *found;
    wrappers.erase(found);
    return wrapper;
}

template <typename Wrapper, typename Handler>
bool isRegistered(const std::vector<Wrapper*>& wrappers, Handler* handler) {
    return std::any_of(wrappers.begin(), wrappers.end(),
                       [handler](const Wrapper* w) { return w->handler == handler; });
}

} // namespace

// The reference taken here is dropped in the destructor, so the host loop lives at least as long
// as this object.
HostRunLoop::HostRunLoop(Linux::IRunLoop* hostLoop) : hostLoop(hostLoop) {
    hostLoop->addRef();
}

HostRunLoop::~HostRunLoop() {
    // Whatever the toolkit left registered is unregistered now.
    for (EventWrapper* wrapper : eventWrappers) {
        hostLoop->unregisterEventHandler(wrapper);
        wrapper->release();
    }
    for (TimerWrapper* wrapper : timerWrappers) {
        hostLoop->unregisterTimer(wrapper);
        wrapper->release();
    }
    hostLoop->release();
}

bool HostRunLoop::registerEventHandler(int fd, VSTGUI::X11::IEventHandler* handler) {
    if (!handler || isRegistered(eventWrappers, handler))
        return false;
    // The wrapper starts with the one reference its creation gives it; if the host refuses it,
    // that reference is dropped at once, otherwise the vector keeps it until unregister or
    // destruction.
    auto* wrapper = new EventWrapper(handler);
    if (hostLoop->registerEventHandler(wrapper, fd) != kResultOk) {
        wrapper->release();
        return false;
    }
    eventWrappers.push_back(wrapper);
    return true;
}

bool HostRunLoop::unregisterEventHandler(VSTGUI::X11::IEventHandler* handler) {
    EventWrapper* wrapper = takeWrapper(eventWrappers, handler);
    if (!wrapper)
        return false;
    // The wrapper leaves the list and this object's reference is dropped even when the host
    // reports failure; the return value only passes on the host's answer.
    const bool done = hostLoop->unregisterEventHandler(wrapper) == kResultOk;
    wrapper->release();
    return done;
}

bool HostRunLoop::registerTimer(uint64_t intervalMs, VSTGUI::X11::ITimerHandler* handler) {
    if (!handler || isRegistered(timerWrappers, handler))
        return false;
    auto* wrapper = new TimerWrapper(handler);
    if (hostLoop->registerTimer(wrapper, intervalMs) != kResultOk) {
        wrapper->release();
        return false;
    }
    timerWrappers.push_back(wrapper);
    return true;
}

bool HostRunLoop::unregisterTimer(VSTGUI::X11::ITimerHandler* handler) {
    TimerWrapper* wrapper = takeWrapper(timerWrappers, handler);
    if (!wrapper)
        return false;
    const bool done = hostLoop->unregisterTimer(wrapper) == kResultOk;
    wrapper->release();
    return done;
}

} // namespace tovrin
