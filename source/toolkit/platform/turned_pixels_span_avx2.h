// The vector loop of layTurnedSpan in 256-bit lanes, for processors with AVX2 (the caller
// checks): lays out[0] ... out[count - 1], a multiple of eight pixels that all read inside the
// picture (`pixels`, rows `w` apart) from (a, b) on by (aStep, bStep), eight at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace VSTGUI {

void layTurnedEightsAvx2(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b,
                         int64_t aStep, int64_t bStep, uint32_t* out, int count);

} // namespace VSTGUI
