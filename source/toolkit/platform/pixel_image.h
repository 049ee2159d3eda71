// Pictures and surfaces as the code that lays pictures over surfaces reads and writes them:
// rows of premultiplied 0xAARRGGBB words in native byte order.
#pragma once

#include <cstdint>

namespace VSTGUI {

// Rows of `width` x `height` pixels, `stride` words apart.
struct PixelImage {
    const uint32_t* pixels;
    int stride;
    int width;
    int height;
};

// Pixels to lay a picture over, `stride` words from row to row.
struct PixelTarget {
    uint32_t* pixels;
    int stride;
    // The pixels that may be written: columns left ... right - 1, rows top ... bottom - 1.
    int left;
    int top;
    int right;
    int bottom;
};

} // namespace VSTGUI
