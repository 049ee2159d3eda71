#include "toolkit/platform/still_pixels_span.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace VSTGUI {
namespace {

// Two channels in the low bytes of 16-bit halves (0x00XX00XX) times `keep`, each divided by
// 255 rounded to the nearest level: (t + (t >> 8)) >> 8 with t = channel · keep + 128.
inline uint32_t keepPair(uint32_t pair, uint32_t keep) {
    const uint32_t t = pair * keep + 0x800080u;
    return ((t + ((t >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
}

// a + b on two channels in the low bytes of 16-bit halves, each saturating at 255.
inline uint32_t addPair(uint32_t a, uint32_t b) {
    const uint32_t t = a + b;
    return (t | (0x1000100u - ((t >> 8) & 0x10001u))) & 0xFF00FFu;
}

inline uint32_t over(uint32_t source, uint32_t target) {
    const uint32_t keep = 255 - (source >> 24);
    const uint32_t rb = addPair(source & 0xFF00FFu, keepPair(target & 0xFF00FFu, keep));
    const uint32_t ag =
        addPair((source >> 8) & 0xFF00FFu, keepPair((target >> 8) & 0xFF00FFu, keep));
    return rb | ag << 8;
}

} // namespace

void layStillSpan(const uint32_t* picture, uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time on 16-bit lanes, blue and red in one pair of lanes, green and alpha
    // in the other. (t · 257) >> 16 is (t + (t >> 8)) >> 8 for every t below 65536.
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i half = _mm_set1_epi16(0x0080);
    const __m128i divide = _mm_set1_epi16(0x0101);
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i));
        __m128i* target = reinterpret_cast<__m128i*>(out + i);
        const __m128i under = _mm_loadu_si128(target);
        // 255 − alpha in both lanes of each pixel.
        const __m128i alpha = _mm_srli_epi32(source, 24);
        const __m128i keep = _mm_xor_si128(_mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)), low);
        const __m128i rb = _mm_mulhi_epu16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(under, low), keep), half), divide);
        const __m128i ag = _mm_mulhi_epu16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(under, 8), keep), half), divide);
        _mm_storeu_si128(target, _mm_adds_epu8(source, _mm_or_si128(rb, _mm_slli_epi16(ag, 8))));
    }
#endif
    for (; i < count; ++i)
        out[i] = over(picture[i], out[i]);
}

} // namespace VSTGUI
