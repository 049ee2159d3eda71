// The host run loops of the open frames, and the running timers on them (timers are made
// without a frame, so they need a loop to register with). Each open frame lends its loop from
// creation to destruction. A timer starting now joins the loop lent last: the frame opened
// most recently, so a timer started as its frame opens runs on that frame's loop. When the
// last loan of a loop ends, its timers move to the loop lent last among those still lent, or
// wait, registered nowhere, until a frame lends one: nothing stays on the loop of a closed
// frame, whose host may free it with the window.
// Main (user-interface) thread only.
#pragma once

#include <vector>

#include "toolkit/platform/linux/x11_frame_config.h"

namespace VSTGUI {
namespace X11 {

class RunLoopTimer;

class RunLoopRegistry {
public:
    // Starts a loan of `loop`; timers waiting for a loop join it.
    void lend(const SharedPointer<IRunLoop>& loop);
    // Ends one loan of `loop`. After its last loan, its timers move on as described above.
    void giveBack(IRunLoop* loop);
    // The loop timers should use now, or null while no frame is open.
    SharedPointer<IRunLoop> current() const;

    // A running timer, moved with its loop from its start to its stop.
    void join(RunLoopTimer* timer);
    void leave(RunLoopTimer* timer);

private:
    std::vector<SharedPointer<IRunLoop>> loops;
    std::vector<RunLoopTimer*> timers;
};

} // namespace X11
} // namespace VSTGUI
