#include "toolkit/platform/turned_pixels_span.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace VSTGUI {
namespace {

// a + (b - a) · w / 256 on each byte, w in 0 ... 256, rounded to the nearest level.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t ag =
        (((a >> 8) & 0xFF00FFu) * v + ((b >> 8) & 0xFF00FFu) * w + 0x800080u) & 0xFF00FF00u;
    return rb | ag;
}

// `source` over `target`, premultiplied, rounded to the nearest level.
inline uint32_t over(uint32_t source, uint32_t target) {
    const uint32_t keep = 255 - (source >> 24);
    uint32_t rb = (target & 0xFF00FFu) * keep + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t ag = ((target >> 8) & 0xFF00FFu) * keep + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return source + (rb | ag);
}

// Whether the four pixels read at (a, b) all lie inside the picture.
inline bool inside(const TurnedTexels& picture, int64_t a, int64_t b) {
    return static_cast<uint64_t>(a >> 16) < static_cast<uint64_t>(picture.width - 1) &&
           static_cast<uint64_t>(b >> 16) < static_cast<uint64_t>(picture.height - 1);
}

// The weight of the second of two pixels a position lies between, 0 ... 256.
inline uint32_t weight(int64_t position) {
    return static_cast<uint32_t>(((position & 0xFFFF) + 128) >> 8);
}

// One pixel, anywhere. No branches on the colours: edges and holes of filigree would make them
// unpredictable. Over a transparent colour the target stays as it is.
inline uint32_t layPixel(const TurnedTexels& picture, int64_t a, int64_t b, uint32_t under) {
    const int64_t tx = a >> 16;
    const int64_t ty = b >> 16;
    const int64_t w = picture.width;
    uint32_t p00, p10, p01, p11;
    if (inside(picture, a, b)) {
        const uint32_t* p = picture.pixels + ty * w + tx;
        p00 = p[0];
        p10 = p[1];
        p01 = p[w];
        p11 = p[w + 1];
    } else {
        const auto texel = [&](int64_t x, int64_t y) -> uint32_t {
            return x >= 0 && x < w && y >= 0 && y < picture.height
                       ? picture.pixels[static_cast<std::ptrdiff_t>(y * w + x)]
                       : 0u;
        };
        p00 = texel(tx, ty);
        p10 = texel(tx + 1, ty);
        p01 = texel(tx, ty + 1);
        p11 = texel(tx + 1, ty + 1);
    }
    const uint32_t wx = weight(a);
    const uint32_t wy = weight(b);
    return over(mix(mix(p00, p10, wx), mix(p01, p11, wx), wy), under);
}

#if defined(__SSE2__)
// Four pixels at a time, the same arithmetic as mix and over on 16-bit lanes: pixels split into
// their blue and red bytes (one lane each) and their green and alpha bytes. Every sum there stays
// below 65536 (channels up to 255, weights up to 256), so the lanes give exactly the bytes the
// 32-bit words give.

// a · 256 + (b − a) · w + 128 on each lane: a · (256 − w) + b · w + 128 with one product. Worked
// modulo 65536, the true value is at most 65408, so it comes out exact.
inline __m128i mixSum(__m128i a, __m128i b, __m128i w) {
    return _mm_add_epi16(
        _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w)),
        _mm_set1_epi16(0x80));
}

// The two pixels at `p` and the two a row below them.
inline void readPair(const uint32_t* p, std::ptrdiff_t row, __m128i& top, __m128i& bottom) {
    top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + row));
}

// The low 16 bits of four positions, each in both lanes of its pixel.
inline __m128i fractions(int64_t position, int64_t step) {
    const auto f = [&](int i) {
        return static_cast<short>(static_cast<uint16_t>(position + i * step));
    };
    return _mm_set_epi16(f(3), f(3), f(2), f(2), f(1), f(1), f(0), f(0));
}

// Lays out[0] ... out[count - 1], a multiple of four pixels that all read inside the picture,
// four at a time.
void layFours(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b, int64_t aStep,
              int64_t bStep, uint32_t* out, int count) {
    const __m128i low = _mm_set1_epi32(0x00FF00FF);
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
    const __m128i zero = _mm_setzero_si128();
    __m128i fa = fractions(a, aStep);
    __m128i fb = fractions(b, bStep);
    const __m128i fa4 = _mm_set1_epi16(static_cast<short>(static_cast<uint16_t>(4 * aStep)));
    const __m128i fb4 = _mm_set1_epi16(static_cast<short>(static_cast<uint16_t>(4 * bStep)));
    for (int i = 0; i < count; i += 4) {
        __m128i t[4], d[4];
        for (int k = 0; k < 4; ++k, a += aStep, b += bStep)
            readPair(pixels + (b >> 16) * w + (a >> 16), w, t[k], d[k]);
        // The upper pairs of pixels 0 and 1 as [left 0, left 1, right 0, right 1], and so on:
        // p00 ... p11 each hold one of the four picture pixels of all four target pixels.
        const __m128i t01 = _mm_unpacklo_epi32(t[0], t[1]);
        const __m128i t23 = _mm_unpacklo_epi32(t[2], t[3]);
        const __m128i d01 = _mm_unpacklo_epi32(d[0], d[1]);
        const __m128i d23 = _mm_unpacklo_epi32(d[2], d[3]);
        const __m128i p00 = _mm_unpacklo_epi64(t01, t23);
        const __m128i p10 = _mm_unpackhi_epi64(t01, t23);
        const __m128i p01 = _mm_unpacklo_epi64(d01, d23);
        const __m128i p11 = _mm_unpackhi_epi64(d01, d23);
        // (f + 128) >> 8 as ((f >> 7) + 1) >> 1, which cannot overflow a lane.
        const __m128i wx = _mm_avg_epu16(_mm_srli_epi16(fa, 7), zero);
        const __m128i wy = _mm_avg_epu16(_mm_srli_epi16(fb, 7), zero);
        fa = _mm_add_epi16(fa, fa4);
        fb = _mm_add_epi16(fb, fb4);
        // Along the rows, then down.
        const __m128i topRB =
            _mm_srli_epi16(mixSum(_mm_and_si128(p00, low), _mm_and_si128(p10, low), wx), 8);
        const __m128i topAG =
            _mm_srli_epi16(mixSum(_mm_srli_epi16(p00, 8), _mm_srli_epi16(p10, 8), wx), 8);
        const __m128i bottomRB =
            _mm_srli_epi16(mixSum(_mm_and_si128(p01, low), _mm_and_si128(p11, low), wx), 8);
        const __m128i bottomAG =
            _mm_srli_epi16(mixSum(_mm_srli_epi16(p01, 8), _mm_srli_epi16(p11, 8), wx), 8);
        const __m128i sourceAG = mixSum(topAG, bottomAG, wy);
        const __m128i source = _mm_or_si128(_mm_srli_epi16(mixSum(topRB, bottomRB, wy), 8),
                                            _mm_and_si128(sourceAG, high));
        // 255 − alpha in both lanes of each pixel.
        const __m128i alpha = _mm_srli_epi16(sourceAG, 8);
        const __m128i keep =
            _mm_sub_epi16(_mm_set1_epi16(255),
                          _mm_shufflehi_epi16(_mm_shufflelo_epi16(alpha, _MM_SHUFFLE(3, 3, 1, 1)),
                                              _MM_SHUFFLE(3, 3, 1, 1)));
        __m128i* target = reinterpret_cast<__m128i*>(out + i);
        const __m128i under = _mm_loadu_si128(target);
        __m128i rb =
            _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(under, low), keep), _mm_set1_epi16(0x80));
        rb = _mm_srli_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), 8);
        __m128i ag =
            _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(under, 8), keep), _mm_set1_epi16(0x80));
        ag = _mm_and_si128(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), high);
        // Added as whole words, as over adds them.
        _mm_storeu_si128(target, _mm_add_epi32(source, _mm_or_si128(rb, ag)));
    }
}

// How many of the positions p, p + step, p + 2 · step ... lie within 0 ... limit − 1, from p,
// which does.
inline int64_t runWithin(int64_t p, int64_t step, int64_t limit) {
    if (step > 0)
        return (limit - 1 - p) / step + 1;
    if (step < 0)
        return p / -step + 1;
    return std::numeric_limits<int64_t>::max();
}
#endif

} // namespace

void layTurnedSpan(const TurnedTexels& picture, int64_t a, int64_t b, int64_t aStep, int64_t bStep,
                   uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Positions move in a straight line, so the pixels reading inside the picture are one run:
    // the ones before it, then four at a time, then what is left, one at a time.
    for (; i < count && !inside(picture, a, b); ++i, a += aStep, b += bStep)
        out[i] = layPixel(picture, a, b, out[i]);
    if (i < count) {
        const int64_t run = std::min({static_cast<int64_t>(count - i),
                                      runWithin(a, aStep, (picture.width - int64_t{1}) << 16),
                                      runWithin(b, bStep, (picture.height - int64_t{1}) << 16)});
        const int fours = static_cast<int>(run / 4 * 4);
        layFours(picture.pixels, picture.width, a, b, aStep, bStep, out + i, fours);
        i += fours;
        a += fours * aStep;
        b += fours * bStep;
    }
#endif
    for (; i < count; ++i, a += aStep, b += bStep)
        out[i] = layPixel(picture, a, b, out[i]);
}

} // namespace VSTGUI
