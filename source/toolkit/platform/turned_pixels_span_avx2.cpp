// Built for AVX2 by the target pragma below, which covers this file's own code and the loop's
// templates only: library code included before it stays built for every processor.
#include "toolkit/platform/turned_pixels_span_avx2.h"

#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")
#include <immintrin.h>

// Inside the pragma: the loop's templates are built for AVX2 here.
#include "toolkit/platform/turned_pixels_lanes.h"

namespace VSTGUI {
namespace {

// 256-bit lanes: eight pixels at a time, pixels 0 ... 3 in the low half.
struct Avx2Lanes {
    using V = __m256i;
    static constexpr int pixels = 8;
    static V splat16(uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V zero() { return _mm256_setzero_si256(); }
    static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    template <int n> static V srli16(V a) { return _mm256_srli_epi16(a, n); }
    template <int n> static V slli16(V a) { return _mm256_slli_epi16(a, n); }
    static V and_(V a, V b) { return _mm256_and_si256(a, b); }
    static V or_(V a, V b) { return _mm256_or_si256(a, b); }
    static V avg16(V a, V b) { return _mm256_avg_epu16(a, b); }
    static V alphas(V a) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, _MM_SHUFFLE(3, 3, 1, 1)),
                                      _MM_SHUFFLE(3, 3, 1, 1));
    }
    static V add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V fractions(int64_t position, int64_t step) {
        const auto f = [&](int i) {
            return static_cast<short>(static_cast<uint16_t>(position + i * step));
        };
        return _mm256_set_epi16(f(7), f(7), f(6), f(6), f(5), f(5), f(4), f(4), f(3), f(3), f(2),
                                f(2), f(1), f(1), f(0), f(0));
    }
    static void read(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b, int64_t aStep,
                     int64_t bStep, V& p00, V& p10, V& p01, V& p11) {
        __m128i low[4], high[4];
        turned_lanes::readFour<Avx2Lanes>(pixels, w, a, b, aStep, bStep, low[0], low[1], low[2],
                                          low[3]);
        turned_lanes::readFour<Avx2Lanes>(pixels, w, a + 4 * aStep, b + 4 * bStep, aStep, bStep,
                                          high[0], high[1], high[2], high[3]);
        p00 = _mm256_set_m128i(high[0], low[0]);
        p10 = _mm256_set_m128i(high[1], low[1]);
        p01 = _mm256_set_m128i(high[2], low[2]);
        p11 = _mm256_set_m128i(high[3], low[3]);
    }
};

} // namespace

void layTurnedEightsAvx2(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b,
                         int64_t aStep, int64_t bStep, uint32_t* out, int count) {
    turned_lanes::layGroups<Avx2Lanes>(pixels, w, a, b, aStep, bStep, out, count);
}

} // namespace VSTGUI
#pragma GCC pop_options
