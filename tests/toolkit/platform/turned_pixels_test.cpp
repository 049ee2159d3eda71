// Pictures laid turned over other pixels, against the definition: each target pixel takes the
// picture's colour at its centre mapped back through the turn, interpolated between the four
// nearest picture pixels, composited source-over; pixels outside the clip stay as they were.
#include "toolkit/platform/turned_pixels.h"
#include "toolkit/platform/turned_pixels_span.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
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

// Pixels of every kind in random places: transparent, opaque, translucent (premultiplied) and,
// now and then, any word at all; the lone pixels and ragged edges of filigree among them.
std::vector<uint32_t> randomPicture(int width, int height, std::mt19937& random) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    std::uniform_int_distribution<int> kind(0, 9), level(0, 255);
    std::uniform_int_distribution<uint32_t> word;
    for (uint32_t& p : pixels) {
        const int k = kind(random);
        const int a = k < 4 ? 0 : k < 6 ? 255 : level(random);
        const auto channel = [&] { return a == 0 ? 0 : level(random) % (a + 1); };
        p = k == 9 ? word(random) : pixel(a, channel(), channel(), channel());
    }
    return pixels;
}

// Opaque pixels of many colours.
std::vector<uint32_t> background(int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = pixel(255, int(i % 97) * 2, 60, int(i % 89) * 2);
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

// The exact arithmetic of one pixel of a span, a channel at a time: the picture read at (a, b),
// 16.16 fixed point, between the four pixels from (a >> 16, b >> 16), outside the picture
// transparent; weights rounded to 1/256, each mix and the composite rounded to the nearest level,
// and the composite's two parts added as whole words.
uint32_t exactPixel(const std::vector<uint32_t>& picture, int width, int height, int64_t a,
                    int64_t b, uint32_t under) {
    const auto texel = [&](int64_t x, int64_t y) -> uint32_t {
        return x >= 0 && y >= 0 && x < width && y < height ? picture[size_t(y * width + x)] : 0u;
    };
    const auto mix = [](uint32_t p, uint32_t q, uint32_t w) {
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |=
                ((p >> shift & 0xff) * (256 - w) + (q >> shift & 0xff) * w + 128) >> 8 << shift;
        return result;
    };
    const int64_t x = a >> 16, y = b >> 16;
    const auto wx = uint32_t(((a & 0xffff) + 128) >> 8), wy = uint32_t(((b & 0xffff) + 128) >> 8);
    const uint32_t source = mix(mix(texel(x, y), texel(x + 1, y), wx),
                                mix(texel(x, y + 1), texel(x + 1, y + 1), wx), wy);
    const uint32_t keep = 255 - (source >> 24);
    uint32_t kept = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t t = (under >> shift & 0xff) * keep + 128;
        kept |= (t + (t >> 8)) >> 8 << shift;
    }
    return source + kept;
}

TEST(TurnedPixels, TurnedPicturesFollowTheDefinitionInsideTheClipOnly) {
    const int side = 64;
    const std::vector<uint32_t> picture = ringPicture(side);
    const CPoint centre(32, 32);
    const TurnedPixels turned({picture.data(), side, side, side}, centre);
    ASSERT_TRUE(turned.painted());
    const int width = 100, height = 90;
    const std::vector<uint32_t> under = background(width, height);
    // Angles on both sides of 45 degrees (the steep ones read the picture transposed), a
    // centre between pixels, and a clip cutting through the picture.
    for (double degrees : {0.0, 17.0, -30.0, 60.0, 90.0, 135.0, -150.0, 200.0}) {
        for (CPoint at : {CPoint(50, 44), CPoint(47.3, 40.6)}) {
            const double radians = degrees * kPi / 180;
            const int left = 10, top = 12, right = 80, bottom = 70;
            std::vector<uint32_t> target = under;
            turned.drawOver({target.data(), width, left, top, right, bottom}, at, radians);
            const std::vector<uint32_t> expected = reference(picture, side, centre, under, width,
                                                             at, radians, left, top, right, bottom);
            EXPECT_LE(worstDifference(target, expected), 2) << degrees << " degrees at " << at.x;
            // Nothing outside the clip changed.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (x < left || x >= right || y < top || y >= bottom) {
                        ASSERT_EQ(target[size_t(y) * width + x], under[size_t(y) * width + x]);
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

// One width's spans against the exact arithmetic, on random pictures and runs.
void expectSpansOfTheExactArithmetic(TurnedLanes lanes) {
    std::mt19937 random(20);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<uint32_t> word;
    for (int round = 0; round < 4000; ++round) {
        const int width = 1 + int(random() % 30), height = 1 + int(random() % 30);
        const std::vector<uint32_t> picture = randomPicture(width, height, random);
        const double turns[] = {0, kPi / 2, -kPi / 2, kPi, kPi / 4, unit(random) * 2 * kPi};
        const double turn = turns[round % 6];
        // As a turned picture steps through its copy, or through the copy transposed.
        int64_t aStep = int64_t(std::floor(std::cos(turn) * 65536));
        int64_t bStep = -int64_t(std::floor(std::sin(turn) * 65536));
        if (round % 2)
            std::swap(aStep, bStep);
        const auto start = [&](int size) {
            return int64_t(std::floor((unit(random) * (size + 3) - 2) * 65536));
        };
        const int64_t a = start(width), b = start(height);
        const int count = int(random() % 64);
        const int first = 4 + int(random() % 4);
        std::vector<uint32_t> out(size_t(first + count + 4));
        for (uint32_t& p : out)
            p = word(random);
        std::vector<uint32_t> expected = out;
        for (int i = 0; i < count; ++i)
            expected[size_t(first + i)] = exactPixel(picture, width, height, a + i * aStep,
                                                     b + i * bStep, expected[size_t(first + i)]);
        layTurnedSpanWith(lanes, {picture.data(), width, height}, a, b, aStep, bStep,
                          out.data() + first, count);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], expected[i])
                << "round " << round << ", word " << i << " (run from " << first << ", " << count
                << " long), picture " << width << " x " << height << ", from " << a << ", " << b
                << " by " << aStep << ", " << bStep;
    }
}

// Spans give the bytes of the exact arithmetic, however many pixels they lay at a time (each
// width this processor has): pictures of every kind of pixel, the steps of any turn (none and
// quarter turns among them), runs that start, end or pass outside the picture, any length, and
// nothing written beyond the run.
TEST(TurnedPixels, SpansGiveTheBytesOfTheExactArithmetic) {
    for (const TurnedLanes lanes : {TurnedLanes::one, TurnedLanes::four, TurnedLanes::eight}) {
        SCOPED_TRACE(::testing::Message() << "lanes " << static_cast<int>(lanes));
        if (turnedLanesAvailable(lanes))
            expectSpansOfTheExactArithmetic(lanes);
        else
            EXPECT_NE(TurnedLanes::one, lanes);
    }
}

// Whatever run of its row a pixel is laid in, it reads the same picture position: a picture
// laid over a clip at once gives the very bytes it gives laid one column at a time (every run
// a single pixel), at any turn, centre and clip.
TEST(TurnedPixels, PicturesLaidAtOnceEqualThemLaidColumnByColumn) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const int width = 72, height = 64;
    const std::vector<uint32_t> under = background(width, height);
    const double degrees[] = {0, 90, -45, 30, 60, 135, 200, 0};
    for (int round = 0; round < 32; ++round) {
        const int side = 20 + int(random() % 30), rows = 20 + int(random() % 30);
        const std::vector<uint32_t> picture = randomPicture(side, rows, random);
        const CPoint centre(side * unit(random), rows * unit(random));
        const TurnedPixels turned({picture.data(), side, side, rows}, centre);
        const double radians =
            (round % 8 == 7 ? unit(random) * 360 : degrees[round % 8]) * kPi / 180;
        // Whole pixels now and then (at no turn, the picture's pixels land unchanged).
        CPoint at(30 + 12 * unit(random), 28 + 10 * unit(random));
        if (round % 3 == 0)
            at = CPoint(std::round(at.x), std::round(at.y));
        const int left = int(random() % 20), right = width - int(random() % 20);
        const int top = int(random() % 16), bottom = height - int(random() % 16);
        std::vector<uint32_t> atOnce = under, byColumn = under;
        turned.drawOver({atOnce.data(), width, left, top, right, bottom}, at, radians);
        for (int x = left; x < right; ++x)
            turned.drawOver({byColumn.data(), width, x, top, x + 1, bottom}, at, radians);
        ASSERT_NE(atOnce, under) << "round " << round;
        for (size_t i = 0; i < atOnce.size(); ++i)
            ASSERT_EQ(atOnce[i], byColumn[i])
                << "round " << round << ", pixel " << i % width << ", " << i / width << ", turn "
                << radians << " about " << centre.x << ", " << centre.y << " at " << at.x << ", "
                << at.y;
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
