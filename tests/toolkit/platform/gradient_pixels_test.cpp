// Gradient pixels against the gradient's definition: a pixel is coloured at its centre by its
// position along the gradient, between unpremultiplied stop colours, padded at both ends.
#include "toolkit/platform/gradient_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace VSTGUI;

struct Rgba {
    double r, g, b, a; // 0 ... 255, unpremultiplied
};

// The premultiplied pixel of `c`, each component exactly (not rounded).
Rgba premultiply(Rgba c) {
    return {c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255, c.a};
}

Rgba mix(Rgba x, Rgba y, double f) {
    return {x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f,
            x.a + (y.a - x.a) * f};
}

// Within `levels` of `expected` in every component: the table and rounding each cost at most
// half a level.
void expectPixel(uint32_t pixel, Rgba expected, double levels, const char* what) {
    const double got[4] = {double(pixel >> 16 & 0xff), double(pixel >> 8 & 0xff),
                           double(pixel & 0xff), double(pixel >> 24)};
    const double want[4] = {expected.r, expected.g, expected.b, expected.a};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], levels) << what << ", component " << i;
}

CColor colour(Rgba c) {
    return CColor(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a));
}

const Rgba clearRed{255, 0, 0, 0};
const Rgba blue{0, 0, 255, 255};
const Rgba green{0, 200, 0, 255};

TEST(GradientPixels, PositionsAlongTheGradientTakeTheirColoursFromTheStops) {
    // stops: clear red at 0.2, blue at 0.6, green at 0.6 (a hard step), nothing after
    const GradientPixels colours(
        {{0.2, colour(clearRed)}, {0.6, colour(blue)}, {0.6, colour(green)}});
    struct Case {
        double position;
        Rgba expected; // unpremultiplied
    } cases[] = {
        {0.0, clearRed}, // before the first stop: padded
        {0.2, clearRed},
        {0.4, mix(clearRed, blue, 0.5)}, // unpremultiplied halfway: a purple, not blue
        {0.5, mix(clearRed, blue, 0.75)},
        {0.7, green}, // after the hard step
        {1.0, green}, // after the last stop: padded
    };
    for (const Case& c : cases)
        expectPixel(colours.colourAt(c.position), premultiply(c.expected), 1.0,
                    std::to_string(c.position).c_str());
    // outside 0 ... 1 the ends hold
    EXPECT_EQ(colours.colourAt(-3), colours.colourAt(0));
    EXPECT_EQ(colours.colourAt(7), colours.colourAt(1));
}

// A 10-pixel wide block inside a larger buffer: the block is written at its place, rows
// `stride` apart, and nothing around it is touched.
struct Buffer {
    static constexpr int stride = 14;
    std::vector<uint32_t> words = std::vector<uint32_t>(stride * 8, 0xdeadbeef);
    GradientPixels::Block block(int left, int top) {
        return {words.data() + stride + 2, stride, left, top, 10, 6};
    }
    uint32_t at(int x, int y) const { return words[size_t((y + 1) * stride + x + 2)]; }
    int untouched() const {
        int n = 0;
        for (uint32_t w : words)
            n += w == 0xdeadbeef;
        return n;
    }
};

TEST(GradientPixels, LinearPixelsAreColouredAtTheirCentres) {
    const GradientPixels colours({{0, colour(clearRed)}, {1, colour(blue)}});
    Buffer buffer;
    // the block's top-left pixel is (100, 50); the gradient runs from (101, 40) to (109, 52)
    const CPoint start(101, 40), end(109, 52);
    colours.renderLinear(buffer.block(100, 50), start, end);
    EXPECT_EQ(buffer.untouched(), Buffer::stride * 8 - 60);
    const double dx = end.x - start.x, dy = end.y - start.y;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            const double px = 100 + x + 0.5, py = 50 + y + 0.5;
            const double t = std::clamp(
                ((px - start.x) * dx + (py - start.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            expectPixel(buffer.at(x, y), premultiply(mix(clearRed, blue, t)), 1.0,
                        ("linear " + std::to_string(x) + "," + std::to_string(y)).c_str());
        }
}

TEST(GradientPixels, ConcentricPixelsAreColouredByTheirDistanceOverTheRadius) {
    const GradientPixels colours({{0, colour(blue)}, {1, colour(green)}});
    Buffer buffer;
    const CPoint centre(-3.25, 2.5);
    const double radius = 9;
    colours.renderConcentric(buffer.block(-8, -1), centre, radius);
    EXPECT_EQ(buffer.untouched(), Buffer::stride * 8 - 60);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            const double t = std::min(
                1.0, std::hypot(-8 + x + 0.5 - centre.x, -1 + y + 0.5 - centre.y) / radius);
            expectPixel(buffer.at(x, y), premultiply(mix(blue, green, t)), 1.0,
                        ("concentric " + std::to_string(x) + "," + std::to_string(y)).c_str());
        }
}

TEST(GradientPixels, FarAwayPixelsTakeTheEndColours) {
    const GradientPixels colours({{0, colour(blue)}, {1, colour(green)}});
    Buffer buffer;
    colours.renderLinear(buffer.block(-100000000, 0), CPoint(0, 0), CPoint(1, 0));
    EXPECT_EQ(buffer.at(9, 5), colours.colourAt(0));
    colours.renderLinear(buffer.block(100000000, 0), CPoint(0, 0), CPoint(1, 0));
    EXPECT_EQ(buffer.at(0, 0), colours.colourAt(1));
    colours.renderConcentric(buffer.block(100000000, 0), CPoint(0, 0), 0.001);
    EXPECT_EQ(buffer.at(0, 0), colours.colourAt(1));
    // Geometry at the edge of double range gives positions that are not numbers: they still
    // land inside the table.
    colours.renderLinear(buffer.block(0, 0), CPoint(-1e200, 0), CPoint(1e200, 0));
    EXPECT_EQ(buffer.at(9, 5), colours.colourAt(0));
    colours.renderConcentric(buffer.block(-5, 0), CPoint(0, 0), 1e-300);
    EXPECT_EQ(buffer.at(0, 5), colours.colourAt(1));
}

} // namespace
