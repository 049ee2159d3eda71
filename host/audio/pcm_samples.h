// Samples as integer PCM, the same on every platform: a sample in -1 … 1 is scaled by
// 2^(bits-1), rounded to the nearest integer (halves away from zero) and clipped to the
// format's range, so the WAV codec and libsndfile's writer store the same integers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tovrin_host {

// x × 2^(bits-1), rounded and clipped to -2^(bits-1) … 2^(bits-1) - 1; not-a-number gives 0.
// bits is 8 to 32.
inline std::int32_t to_pcm(double x, int bits) {
    const double scale = std::ldexp(1.0, bits - 1);
    if (std::isnan(x))
        return 0;
    // std::round does not depend on the floating-point environment's rounding mode.
    const double v = std::round(std::clamp(x * scale, -scale, scale - 1.0));
    return static_cast<std::int32_t>(v);
}

} // namespace tovrin_host
