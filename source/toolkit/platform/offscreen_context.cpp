#include "toolkit/platform/offscreen_context.h"

namespace VSTGUI {

bool isValidOffscreenSize(int32_t width, int32_t height) {
    // A square of 16384 × 16384 passes both side checks but has 2^28 pixels, above kMaxPixels
    // (2^26), so it is refused; 8192 × 8192 passes.
    return width > 0 && height > 0 && width <= OffscreenContext::kMaxSide &&
           height <= OffscreenContext::kMaxSide &&
           int64_t(width) * height <= OffscreenContext::kMaxPixels;
}

} // namespace VSTGUI
