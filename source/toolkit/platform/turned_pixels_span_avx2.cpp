// Built for AVX2 by the target pragma below, which covers this file's own code and the loop's
// templates only: library code included before it stays built for every processor.
#include "toolkit/platform/turned_pixels_span_avx2.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

// Inside the pragma: the loop's templates are built for AVX2 here.
#include "toolkit/platform/turned_pixels_lanes.h"

namespace VSTGUI {

void layTurnedEightsAvx2(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b,
                         int64_t aStep, int64_t bStep, uint32_t* out, int count) {
    turned_lanes::layGroups<8>(pixels, w, a, b, aStep, bStep, out, count);
}

} // namespace VSTGUI
#pragma GCC pop_options
