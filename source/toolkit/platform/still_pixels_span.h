// The inner loop of StillPixels: one run of picture pixels composited source over as many
// target pixels, with the arithmetic of pixman's OVER on 8-bit premultiplied channels, so that
// the bytes equal those cairo_paint gives for a picture laid at a whole pixel offset.
// Any thread; allocates nothing.
#pragma once

#include <cstdint>

namespace VSTGUI {

// out[i] = picture[i] over out[i] for i in 0 ... count - 1, premultiplied 0xAARRGGBB words: each
// target channel times 255 − the picture's alpha, divided by 255 rounded to the nearest level,
// plus the picture's channel, saturating at 255 (pictures whose channels exceed their alpha
// add up to more). `picture` and `out` do not overlap.
void layStillSpan(const uint32_t* picture, uint32_t* out, int count);

} // namespace VSTGUI
