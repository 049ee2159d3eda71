// An 8-bit RGBA colour, not premultiplied. Plain value type, no allocation.
#pragma once

#include <cstdint>

namespace VSTGUI {

struct CColor {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    uint8_t alpha = 255;

    // Opaque white.
    constexpr CColor() = default;
    // Alpha defaults to 255, so the three-argument form gives an opaque colour.
    constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    // The channels as fractions 0 ... 1.
    template <typename T = double> T normRed() const { return static_cast<T>(red) / T(255); }
    // With an integer T, the division truncates: 0 for every channel below 255. For example, a
    // green of 127 with the default double gives about 0.498.
    template <typename T = double> T normGreen() const { return static_cast<T>(green) / T(255); }
    template <typename T = double> T normBlue() const { return static_cast<T>(blue) / T(255); }
    template <typename T = double> T normAlpha() const { return static_cast<T>(alpha) / T(255); }

    // All four channels count, so two fully transparent colours with different RGB compare
    // unequal.
    friend constexpr bool operator==(const CColor& a, const CColor& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }
    friend constexpr bool operator!=(const CColor& a, const CColor& b) { return !(a == b); }
};

// White with zero alpha; a transparent colour with other RGB values is not equal to it.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
// A channel of 127 normalizes to about 0.498, not exactly 0.5.
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};

} // namespace VSTGUI
