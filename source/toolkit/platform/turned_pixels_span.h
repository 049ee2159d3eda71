// The inner loop of TurnedPixels: one run of target pixels along a row, each composited under
// the picture's colour at a picture position that moves by a fixed step from pixel to pixel.
// Pixels are premultiplied 0xAARRGGBB words. Any thread; allocates nothing.
#pragma once

#include <cstdint>

namespace VSTGUI {

// A picture as a span reads it: `height` rows of `width` pixels, packed (both at least 1).
struct TurnedTexels {
    const uint32_t* pixels;
    int width;
    int height;
};

// Lays the picture over out[0] ... out[count - 1]. Pixel i reads the picture at (a + i · aStep,
// b + i · bStep), 16.16 fixed point along its rows and down its columns: the four pixels from
// (a >> 16, b >> 16) to one right and one down, outside the picture transparent, mixed by the
// fractions rounded to 1/256 (first along the rows, then down), each mix rounded to the
// nearest level; the result is composited source over out[i], rounded to the nearest level.
// Every out[i] gets the same bytes whichever part of a longer span it is laid in.
// Lays several pixels at a time where this processor can.
void layTurnedSpan(const TurnedTexels& picture, int64_t a, int64_t b, int64_t aStep, int64_t bStep,
                   uint32_t* out, int count);

// How many pixels at a time a span may be laid: one by one, four (128-bit lanes) or eight
// (256-bit lanes, processors with AVX2). Each gives the same bytes.
enum class TurnedLanes { one, four, eight };
// Whether this processor can lay `lanes` pixels at a time.
bool turnedLanesAvailable(TurnedLanes lanes);
// layTurnedSpan laying `lanes` (an available width) pixels at a time.
void layTurnedSpanWith(TurnedLanes lanes, const TurnedTexels& picture, int64_t a, int64_t b,
                       int64_t aStep, int64_t bStep, uint32_t* out, int count);

} // namespace VSTGUI
