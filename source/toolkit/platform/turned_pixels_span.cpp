#include "toolkit/platform/turned_pixels_span.h"

#include "toolkit/platform/turned_pixels_lanes.h"
#include "toolkit/platform/turned_pixels_span_avx2.h"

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

bool turnedLanesAvailable(TurnedLanes lanes) {
    switch (lanes) {
    case TurnedLanes::one:
        return true;
    case TurnedLanes::four:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case TurnedLanes::eight:
#if defined(__SSE2__)
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

void layTurnedSpan(const TurnedTexels& picture, int64_t a, int64_t b, int64_t aStep, int64_t bStep,
                   uint32_t* out, int count) {
    static const TurnedLanes widest = turnedLanesAvailable(TurnedLanes::eight)  ? TurnedLanes::eight
                                      : turnedLanesAvailable(TurnedLanes::four) ? TurnedLanes::four
                                                                                : TurnedLanes::one;
    layTurnedSpanWith(widest, picture, a, b, aStep, bStep, out, count);
}

void layTurnedSpanWith(TurnedLanes lanes, const TurnedTexels& picture, int64_t a, int64_t b,
                       int64_t aStep, int64_t bStep, uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Positions move in a straight line, so the pixels reading inside the picture are one run:
    // the ones before it, then eight or four at a time, then what is left, one at a time.
    for (; lanes != TurnedLanes::one && i < count && !inside(picture, a, b);
         ++i, a += aStep, b += bStep)
        out[i] = layPixel(picture, a, b, out[i]);
    if (lanes != TurnedLanes::one && i < count) {
        int64_t run = std::min({static_cast<int64_t>(count - i),
                                runWithin(a, aStep, (picture.width - int64_t{1}) << 16),
                                runWithin(b, bStep, (picture.height - int64_t{1}) << 16)});
        const auto lay = [&](int group, auto layGroups) {
            const int n = static_cast<int>(run / group * group);
            layGroups(picture.pixels, picture.width, a, b, aStep, bStep, out + i, n);
            i += n;
            a += n * aStep;
            b += n * bStep;
            run -= n;
        };
        if (lanes == TurnedLanes::eight)
            lay(8, layTurnedEightsAvx2);
        lay(4, turned_lanes::layGroups<4>);
    }
#endif
    for (; i < count; ++i, a += aStep, b += bStep)
        out[i] = layPixel(picture, a, b, out[i]);
}

} // namespace VSTGUI
