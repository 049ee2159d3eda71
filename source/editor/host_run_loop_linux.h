// The host's run loop (Steinberg::Linux::IRunLoop, offered by the host's IPlugFrame) as the
// toolkit's X11::IRunLoop: every descriptor handler and timer the toolkit registers is wrapped in
// a host-side handler object that calls it back. Holds a reference to the host's loop.
// Main (user-interface) thread only.
#pragma once

#include "pluginterfaces/gui/iplugview.h"
#include "toolkit/platform/linux/x11_frame_config.h"

#include <memory>
#include <vector>

namespace tovrin {

class HostRunLoop final : public VSTGUI::X11::IRunLoop, public VSTGUI::NonAtomicReferenceCounted {
public:
    // `hostLoop` must not be null; a reference is taken.
    explicit HostRunLoop(Steinberg::Linux::IRunLoop* hostLoop);

    bool registerEventHandler(int fd, VSTGUI::X11::IEventHandler* handler) override;
    bool unregisterEventHandler(VSTGUI::X11::IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, VSTGUI::X11::ITimerHandler* handler) override;
    bool unregisterTimer(VSTGUI::X11::ITimerHandler* handler) override;

private:
    ~HostRunLoop() override;

    class EventWrapper;
    class TimerWrapper;

    Steinberg::Linux::IRunLoop* hostLoop;
    std::vector<EventWrapper*> eventWrappers;
    std::vector<TimerWrapper*> timerWrappers;
};

} // namespace tovrin
