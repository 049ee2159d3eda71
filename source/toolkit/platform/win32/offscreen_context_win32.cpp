// The offscreen context on Windows: not available yet.
#include "toolkit/platform/offscreen_context.h"

namespace VSTGUI {

std::unique_ptr<OffscreenContext> createOffscreenContext(int32_t, int32_t, double) {
    return nullptr;
}

} // namespace VSTGUI
