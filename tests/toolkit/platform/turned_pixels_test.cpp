// Pictures laid turned over other pixels, against the definition: each target pixel takes the
// picture's colour at its centre mapped back through the turn, interpolated between the four
// nearest picture pixels, composited source-over; pixels outside the clip stay as they were.
#include "toolkit/platform/turned_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace VSTGUI;

constexpr double kPi = 3.14159265358979323846;

uint32_t pixel(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A premultiplied picture: a translucent ring with a hole (and an opaque spot in it) and an
// opaque bar out to one side, so that its turns are told apart.
std::vector<uint32_t> ringPicture(int side) {
    std::vector<uint32_t> pixels(size_t(side) * side, 0u);
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            const double r = std::hypot(dx, dy);
            uint32_t& p = pixels[size_t(y) * side + x];
            if (r > side * 0.3 && r < side * 0.45)
                p = pixel(200, 180, (x * 7) % 200, (y * 5) % 200);
            if (dx > side * 0.05 && dx < side * 0.2 && std::fabs(dy) < 2)
                p = pixel(255, 20, 240, 30);
        }
    return pixels;
}

// The definition, in floating point: `target` with the picture laid over it.
std::vector<uint32_t> reference(const std::vector<uint32_t>& picture, int side, CPoint centre,
                                std::vector<uint32_t> target, int width, CPoint at, double radians,
                                int left, int top, int right, int bottom) {
    const auto texel = [&](int x, int y, int shift) -> double {
        if (x < 0 || y < 0 || x >= side || y >= side)
            return 0;
        return double(picture[size_t(y) * side + x] >> shift & 0xff);
    };
    const double c = std::cos(radians), s = std::sin(radians);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double dx = x + 0.5 - at.x, dy = y + 0.5 - at.y;
            const double u = centre.x + dx * c + dy * s - 0.5;
            const double v = centre.y - dx * s + dy * c - 0.5;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const double fx = u - x0, fy = v - y0;
            double source[4];
            for (int k = 0; k < 4; ++k) {
                const int shift = 8 * k;
                source[k] =
                    (texel(x0, y0, shift) * (1 - fx) + texel(x0 + 1, y0, shift) * fx) * (1 - fy) +
                    (texel(x0, y0 + 1, shift) * (1 - fx) + texel(x0 + 1, y0 + 1, shift) * fx) * fy;
            }
            uint32_t& out = target[size_t(y) * width + x];
            uint32_t result = 0;
            for (int k = 0; k < 4; ++k) {
                const double under = double(out >> 8 * k & 0xff);
                const double value = source[k] + under * (255 - source[3]) / 255;
                result |= uint32_t(std::lround(std::clamp(value, 0.0, 255.0))) << 8 * k;
            }
            out = result;
        }
    return target;
}

int worstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 4; ++k)
            worst =
                std::max(worst, std::abs(int(a[i] >> 8 * k & 0xff) - int(b[i] >> 8 * k & 0xff)));
    return worst;
}

TEST(TurnedPixels, TurnedPicturesFollowTheDefinitionInsideTheClipOnly) {
    const int side = 64;
    const std::vector<uint32_t> picture = ringPicture(side);
    const CPoint centre(32, 32);
    const TurnedPixels turned({picture.data(), side, side, side}, centre);
    ASSERT_TRUE(turned.painted());
    const int width = 100, height = 90;
    std::vector<uint32_t> background(size_t(width) * height);
    for (size_t i = 0; i < background.size(); ++i)
        background[i] = pixel(255, int(i % 97) * 2, 60, int(i % 89) * 2);
    // Angles on both sides of 45 degrees (the steep ones read the picture transposed), a
    // centre between pixels, and a clip cutting through the picture.
    for (double degrees : {0.0, 17.0, -30.0, 60.0, 90.0, 135.0, -150.0, 200.0}) {
        for (CPoint at : {CPoint(50, 44), CPoint(47.3, 40.6)}) {
            const double radians = degrees * kPi / 180;
            const int left = 10, top = 12, right = 80, bottom = 70;
            std::vector<uint32_t> target = background;
            turned.drawOver({target.data(), width, left, top, right, bottom}, at, radians);
            const std::vector<uint32_t> expected = reference(
                picture, side, centre, background, width, at, radians, left, top, right, bottom);
            EXPECT_LE(worstDifference(target, expected), 2) << degrees << " degrees at " << at.x;
            // Nothing outside the clip changed.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (x < left || x >= right || y < top || y >= bottom) {
                        ASSERT_EQ(target[size_t(y) * width + x], background[size_t(y) * width + x]);
                    }
                }
            }
        }
    }
}

TEST(TurnedPixels, QuarterTurnsAndNoTurnMovePixelsUnchanged) {
    const int side = 64;
    const std::vector<uint32_t> picture = ringPicture(side);
    const TurnedPixels turned({picture.data(), side, side, side}, CPoint(32, 32));
    const CPoint at(40, 36); // a whole number of pixels from the centre
    for (int quarter = 0; quarter < 4; ++quarter) {
        std::vector<uint32_t> target(size_t(80) * 72, 0u);
        turned.drawOver({target.data(), 80, 0, 0, 80, 72}, at, quarter * kPi / 2);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // (x, y) turned clockwise `quarter` times about the centre.
                int tx = x, ty = y;
                for (int q = 0; q < quarter; ++q) {
                    const int nx = side - 1 - ty, ny = tx;
                    tx = nx;
                    ty = ny;
                }
                ASSERT_EQ(target[size_t(ty + 4) * 80 + tx + 8], picture[size_t(y) * side + x])
                    << quarter << " quarter turns, picture pixel " << x << ", " << y;
            }
    }
}

TEST(TurnedPixels, AnEmptyPictureDrawsNothing) {
    std::vector<uint32_t> picture(16 * 16, 0u);
    const TurnedPixels turned({picture.data(), 16, 16, 16}, CPoint(8, 8));
    EXPECT_FALSE(turned.painted());
    std::vector<uint32_t> target(16 * 16, 0x12345678u);
    turned.drawOver({target.data(), 16, 0, 0, 16, 16}, CPoint(8, 8), 0.5);
    EXPECT_EQ(target, std::vector<uint32_t>(16 * 16, 0x12345678u));
}

} // namespace
