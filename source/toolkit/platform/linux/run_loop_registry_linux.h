// The host run loops of the open frames, so that timers (which are made without a frame)
// can find a loop to register with. Each open frame lends its loop from creation to
// destruction; timers use the loop lent first among those still lent.
// Main (user-interface) thread only.
#pragma once

#include <vector>

#include "toolkit/platform/linux/x11_frame_config.h"

namespace VSTGUI {
namespace X11 {

class RunLoopRegistry {
public:
    void lend(const SharedPointer<IRunLoop>& loop) { loops.push_back(loop); }
    // Ends one loan of `loop`.
    void giveBack(IRunLoop* loop);
    // The loop timers should use now, or null while no frame is open.
    SharedPointer<IRunLoop> current() const;

private:
    std::vector<SharedPointer<IRunLoop>> loops;
};

} // namespace X11
} // namespace VSTGUI
