// The vector loop of layTurnedSpan, written once over a set of lanes (`L`): 128-bit lanes laying
// four pixels at a time, or 256-bit lanes laying eight. Pixels are split into their blue and
// red bytes (one 16-bit lane each) and their green and alpha bytes, and mixed and composited
// with the arithmetic of the one-pixel code; every sum there stays below 65536 (channels up to
// 255, weights up to 256), so the lanes give exactly the bytes the 32-bit words give.
//
// Everything here is a template over the lanes, so that each instruction set's copy is its own
// (a translation unit compiled for a wider set instantiates it with its own lanes only).
//
// `L` provides: `V` (the vector), `pixels` (pixels per vector), and static functions on V:
// splat16 (every 16-bit lane), zero, add16, sub16, mullo16, srli16<n>, slli16<n>, and, or,
// avg16 (rounded average), alphas (each pixel's second 16-bit lane copied into both of its
// lanes), add32, load and store (unaligned), fractions (the low 16 bits of position + i · step
// in both lanes of pixel i) and read (the picture pixels around each position, as readFour).
#pragma once

#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

namespace VSTGUI {
namespace turned_lanes {

// The two pixels at `p` and the two a row below them.
template <typename L>
inline void readPair(const uint32_t* p, std::ptrdiff_t row, __m128i& top, __m128i& bottom) {
    top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + row));
}

// The picture pixels around four positions (a, b), (a + aStep, b + bStep) …: p00 holds the
// upper left one of each, p10 the upper right, p01 the lower left and p11 the lower right.
template <typename L>
inline void readFour(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b, int64_t aStep,
                     int64_t bStep, __m128i& p00, __m128i& p10, __m128i& p01, __m128i& p11) {
    __m128i t[4], d[4];
    for (int k = 0; k < 4; ++k, a += aStep, b += bStep)
        readPair<L>(pixels + (b >> 16) * w + (a >> 16), w, t[k], d[k]);
    // The upper pairs of pixels 0 and 1 as [left 0, left 1, right 0, right 1], and so on.
    const __m128i t01 = _mm_unpacklo_epi32(t[0], t[1]);
    const __m128i t23 = _mm_unpacklo_epi32(t[2], t[3]);
    const __m128i d01 = _mm_unpacklo_epi32(d[0], d[1]);
    const __m128i d23 = _mm_unpacklo_epi32(d[2], d[3]);
    p00 = _mm_unpacklo_epi64(t01, t23);
    p10 = _mm_unpackhi_epi64(t01, t23);
    p01 = _mm_unpacklo_epi64(d01, d23);
    p11 = _mm_unpackhi_epi64(d01, d23);
}

// a · 256 + (b − a) · w + 128 on each lane: a · (256 − w) + b · w + 128 with one product. Worked
// modulo 65536, the true value is at most 65408, so it comes out exact.
template <typename L>
inline typename L::V mixSum(typename L::V a, typename L::V b, typename L::V w) {
    return L::add16(L::add16(L::template slli16<8>(a), L::mullo16(L::sub16(b, a), w)),
                    L::splat16(0x80));
}

// Lays out[0] ... out[count - 1], a multiple of L::pixels pixels that all read inside the
// picture, L::pixels at a time.
template <typename L>
inline void layGroups(const uint32_t* pixels, std::ptrdiff_t w, int64_t a, int64_t b, int64_t aStep,
                      int64_t bStep, uint32_t* out, int count) {
    using V = typename L::V;
    constexpr int n = L::pixels;
    const V low = L::splat16(0x00FF);
    const V high = L::splat16(0xFF00);
    const V zero = L::zero();
    V fa = L::fractions(a, aStep);
    V fb = L::fractions(b, bStep);
    const V faStep = L::splat16(static_cast<uint16_t>(n * aStep));
    const V fbStep = L::splat16(static_cast<uint16_t>(n * bStep));
    for (int i = 0; i < count; i += n, a += n * aStep, b += n * bStep) {
        V p00, p10, p01, p11;
        L::read(pixels, w, a, b, aStep, bStep, p00, p10, p01, p11);
        // (f + 128) >> 8 as ((f >> 7) + 1) >> 1, which cannot overflow a lane.
        const V wx = L::avg16(L::template srli16<7>(fa), zero);
        const V wy = L::avg16(L::template srli16<7>(fb), zero);
        fa = L::add16(fa, faStep);
        fb = L::add16(fb, fbStep);
        // Along the rows, then down.
        const V topRB = L::template srli16<8>(mixSum<L>(L::and_(p00, low), L::and_(p10, low), wx));
        const V topAG = L::template srli16<8>(
            mixSum<L>(L::template srli16<8>(p00), L::template srli16<8>(p10), wx));
        const V bottomRB =
            L::template srli16<8>(mixSum<L>(L::and_(p01, low), L::and_(p11, low), wx));
        const V bottomAG = L::template srli16<8>(
            mixSum<L>(L::template srli16<8>(p01), L::template srli16<8>(p11), wx));
        const V sourceAG = mixSum<L>(topAG, bottomAG, wy);
        const V source =
            L::or_(L::template srli16<8>(mixSum<L>(topRB, bottomRB, wy)), L::and_(sourceAG, high));
        // 255 − alpha in both lanes of each pixel.
        const V keep = L::sub16(L::splat16(255), L::alphas(L::template srli16<8>(sourceAG)));
        const V under = L::load(out + i);
        V rb = L::add16(L::mullo16(L::and_(under, low), keep), L::splat16(0x80));
        rb = L::template srli16<8>(L::add16(rb, L::template srli16<8>(rb)));
        V ag = L::add16(L::mullo16(L::template srli16<8>(under), keep), L::splat16(0x80));
        ag = L::and_(L::add16(ag, L::template srli16<8>(ag)), high);
        // Added as whole words, as the one-pixel code adds them.
        L::store(out + i, L::add32(source, L::or_(rb, ag)));
    }
}

} // namespace turned_lanes
} // namespace VSTGUI
