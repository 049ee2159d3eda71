#include "toolkit/platform/linux/run_loop_registry_linux.h"

#include <algorithm>

namespace VSTGUI {
namespace X11 {

void RunLoopRegistry::giveBack(IRunLoop* loop) {
    auto it = std::find_if(loops.begin(), loops.end(),
                           [loop](const SharedPointer<IRunLoop>& l) { return l.get() == loop; });
    if (it != loops.end())
        loops.erase(it);
}

SharedPointer<IRunLoop> RunLoopRegistry::current() const {
    return loops.empty() ? SharedPointer<IRunLoop>() : loops.front();
}

} // namespace X11
} // namespace VSTGUI
