// The vector loop of layTurnedSpan, written once over the number of pixels it lays at a time:
// four (128-bit vectors) or eight (256-bit vectors, in a file built for AVX2). Pixels are split
// into their blue and red bytes (one 16-bit lane each) and their green and alpha bytes, and
// mixed and composited with the arithmetic of the one-pixel code; every sum there stays below
// 65536 (channels up to 255, weights up to 256), so the lanes give exactly the bytes the 32-bit
// words give. The vectors are the compiler's own, which it maps onto the instruction set the
// including file is built for.
//
// Everything here is a template over the pixel count, so that each instruction set's copy is
// its own (a file built for a wider set instantiates only its own count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace VSTGUI {
namespace turned_lanes {

// The 16-bit lanes of `Pixels` pixels, two a pixel, and the same bits as 32-bit words.
template <int Pixels> struct Vectors;
template <> struct Vectors<4> {
    using Lanes = uint16_t __attribute__((vector_size(16)));
    using Words = uint32_t __attribute__((vector_size(16)));
};
template <> struct Vectors<8> {
    using Lanes = uint16_t __attribute__((vector_size(32)));
    using Words = uint32_t __attribute__((vector_size(32)));
};
template <int Pixels> using Lanes = typename Vectors<Pixels>::Lanes;
template <int Pixels> using Words = typename Vectors<Pixels>::Words;

// The picture pixels around four positions (a, b), (a + aStep, b + bStep) …: p00 holds the
// upper left one of each, p10 the upper right, p01 the lower left and p11 the lower right.
template <int Pixels>
inline void readFour(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b, int64_t aStep,
                     int64_t bStep, Lanes<4>& p00, Lanes<4>& p10, Lanes<4>& p01, Lanes<4>& p11) {
    __m128i t[4], d[4];
    for (int k = 0; k < 4; ++k, a += aStep, b += bStep) {
        const uint32_t* p = pixels + (b >> 16) * w + (a >> 16);
        t[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        d[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + w));
    }
    // The upper pairs of pixels 0 and 1 as [left 0, left 1, right 0, right 1], and so on.
    const __m128i t01 = _mm_unpacklo_epi32(t[0], t[1]);
    const __m128i t23 = _mm_unpacklo_epi32(t[2], t[3]);
    const __m128i d01 = _mm_unpacklo_epi32(d[0], d[1]);
    const __m128i d23 = _mm_unpacklo_epi32(d[2], d[3]);
    p00 = reinterpret_cast<Lanes<4>>(_mm_unpacklo_epi64(t01, t23));
    p10 = reinterpret_cast<Lanes<4>>(_mm_unpackhi_epi64(t01, t23));
    p01 = reinterpret_cast<Lanes<4>>(_mm_unpacklo_epi64(d01, d23));
    p11 = reinterpret_cast<Lanes<4>>(_mm_unpackhi_epi64(d01, d23));
}

// readFour for `Pixels` positions, four at a time.
template <int Pixels>
inline void read(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b, int64_t aStep,
                 int64_t bStep, Lanes<Pixels>& p00, Lanes<Pixels>& p10, Lanes<Pixels>& p01,
                 Lanes<Pixels>& p11) {
    if constexpr (Pixels == 4) {
        readFour<4>(pixels, w, a, b, aStep, bStep, p00, p10, p01, p11);
    } else {
        static_assert(Pixels == 8);
        Lanes<4> low[4], high[4];
        readFour<8>(pixels, w, a, b, aStep, bStep, low[0], low[1], low[2], low[3]);
        readFour<8>(pixels, w, a + 4 * aStep, b + 4 * bStep, aStep, bStep, high[0], high[1],
                    high[2], high[3]);
        Lanes<8>* const out[4] = {&p00, &p10, &p01, &p11};
        for (int i = 0; i < 4; ++i)
            *out[i] = __builtin_shufflevector(low[i], high[i], 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                              12, 13, 14, 15);
    }
}

// Each pixel's second lane (its alpha, or red) in both of its lanes.
template <int Pixels> inline Lanes<Pixels> seconds(Lanes<Pixels> v) {
    if constexpr (Pixels == 4) {
        return __builtin_shufflevector(v, v, 1, 1, 3, 3, 5, 5, 7, 7);
    } else {
        static_assert(Pixels == 8);
        return __builtin_shufflevector(v, v, 1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15);
    }
}

// The low 16 bits of position + i · step in both lanes of pixel i.
template <int Pixels> inline Lanes<Pixels> fractions(int64_t position, int64_t step) {
    Lanes<Pixels> v{};
    for (int i = 0; i < Pixels; ++i)
        v[2 * i] = v[2 * i + 1] = static_cast<uint16_t>(position + i * step);
    return v;
}

// a · 256 + (b − a) · w + 128 on each lane: a · (256 − w) + b · w + 128 with one product. Worked
// modulo 65536, the true value is at most 65408, so it comes out exact.
template <int Pixels>
inline Lanes<Pixels> mixSum(Lanes<Pixels> a, Lanes<Pixels> b, Lanes<Pixels> w) {
    return (a << 8) + (b - a) * w + 0x80;
}

// Lays out[0] ... out[count - 1], a multiple of `Pixels` pixels that all read inside the
// picture, `Pixels` at a time.
template <int Pixels>
inline void layGroups(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b, int64_t aStep,
                      int64_t bStep, uint32_t* out, int count) {
    using V = Lanes<Pixels>;
    const V low = V{} + 0x00FF;
    const V high = V{} + 0xFF00;
    V fa = fractions<Pixels>(a, aStep);
    V fb = fractions<Pixels>(b, bStep);
    const auto faStep = static_cast<uint16_t>(Pixels * aStep);
    const auto fbStep = static_cast<uint16_t>(Pixels * bStep);
    for (int i = 0; i < count; i += Pixels, a += Pixels * aStep, b += Pixels * bStep) {
        V p00, p10, p01, p11;
        read<Pixels>(pixels, w, a, b, aStep, bStep, p00, p10, p01, p11);
        // (f + 128) >> 8 as ((f >> 7) + 1) >> 1, which cannot overflow a lane.
        const V wx = ((fa >> 7) + 1) >> 1;
        const V wy = ((fb >> 7) + 1) >> 1;
        fa += faStep;
        fb += fbStep;
        // Along the rows, then down.
        const V topRB = mixSum<Pixels>(p00 & low, p10 & low, wx) >> 8;
        const V topAG = mixSum<Pixels>(p00 >> 8, p10 >> 8, wx) >> 8;
        const V bottomRB = mixSum<Pixels>(p01 & low, p11 & low, wx) >> 8;
        const V bottomAG = mixSum<Pixels>(p01 >> 8, p11 >> 8, wx) >> 8;
        const V sourceAG = mixSum<Pixels>(topAG, bottomAG, wy);
        const V source = (mixSum<Pixels>(topRB, bottomRB, wy) >> 8) | (sourceAG & high);
        // 255 − alpha in both lanes of each pixel.
        const V keep = 255 - seconds<Pixels>(sourceAG >> 8);
        V under;
        std::memcpy(&under, out + i, sizeof under);
        V rb = (under & low) * keep + 0x80;
        rb = (rb + (rb >> 8)) >> 8;
        V ag = (under >> 8) * keep + 0x80;
        ag = (ag + (ag >> 8)) & high;
        // Added as whole words, as the one-pixel code adds them.
        const auto result =
            reinterpret_cast<Words<Pixels>>(source) + reinterpret_cast<Words<Pixels>>(rb | ag);
        std::memcpy(out + i, &result, sizeof result);
    }
}

} // namespace turned_lanes
} // namespace VSTGUI
