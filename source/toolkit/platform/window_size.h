// The whole-pixel size of a native window for a frame rectangle, shared by the backends.
#pragma once

#include <cmath>

#include "toolkit/crect.h"

namespace VSTGUI {

// The width and height of `size` rounded to whole pixels; false (outputs unchanged) unless
// both are finite and between 1 and `maxSide`.
inline bool windowPixelSize(const CRect& size, CCoord maxSide, int& width, int& height) {
    const CCoord w = size.getWidth();
    const CCoord h = size.getHeight();
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > maxSide || h > maxSide)
        return false;
    width = static_cast<int>(std::lround(w));
    height = static_cast<int>(std::lround(h));
    return true;
}

} // namespace VSTGUI
