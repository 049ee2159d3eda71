#include "toolkit/platform/gradient_pixels.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace VSTGUI {

namespace {

// Premultiplies an unpremultiplied colour given as 0 ... 1 components.
uint32_t premultiplied(double r, double g, double b, double a) {
    auto level = [](double v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
    };
    return level(a) << 24 | level(r * a) << 16 | level(g * a) << 8 | level(b * a);
}

uint32_t premultiplied(const CColor& c) {
    return premultiplied(c.normRed(), c.normGreen(), c.normBlue(), c.normAlpha());
}

} // namespace

GradientPixels::GradientPixels(const GradientColorStopMap& stops) {
    auto after = stops.begin();
    for (int i = 0; i <= steps; ++i) {
        const double position = double(i) / steps;
        while (after != stops.end() && after->first <= position)
            ++after;
        uint32_t& colour = table[static_cast<size_t>(i)];
        if (after == stops.begin()) {
            colour = premultiplied(after->second); // before the first stop
        } else if (after == stops.end()) {
            colour = premultiplied(std::prev(after)->second); // at or after the last stop
        } else {
            const auto before = std::prev(after);
            const double f = (position - before->first) / (after->first - before->first);
            const CColor& a = before->second;
            const CColor& b = after->second;
            auto mix = [f](double x, double y) { return x + (y - x) * f; };
            colour =
                premultiplied(mix(a.normRed(), b.normRed()), mix(a.normGreen(), b.normGreen()),
                              mix(a.normBlue(), b.normBlue()), mix(a.normAlpha(), b.normAlpha()));
        }
    }
}

uint32_t GradientPixels::colourAt(double position) const {
    return table[static_cast<size_t>(std::clamp(position, 0.0, 1.0) * steps + 0.5)];
}

// Both renderers work a row at a time in chunks: table indices first, in a loop the compiler
// vectorises, then the colours looked up. The clamps are ordered so that a position that is not
// a number (from geometry at the edge of float range) still lands inside the table.
namespace {
constexpr int chunk = 256;
}

void GradientPixels::renderLinear(const Block& block, CPoint start, CPoint end) const {
    // position(p) = (p - start) · d / |d|², in steps
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double perPixel = steps / (dx * dx + dy * dy);
    const float alongX = static_cast<float>(dx * perPixel);
    const double alongY = dy * perPixel;
    int32_t indices[chunk];
    for (int y = 0; y < block.height; ++y) {
        const double rowStart =
            (block.left + 0.5 - start.x) * dx * perPixel + (block.top + y + 0.5 - start.y) * alongY;
        uint32_t* row = block.pixels + static_cast<std::ptrdiff_t>(y) * block.stride;
        for (int x0 = 0; x0 < block.width; x0 += chunk) {
            const int n = std::min(chunk, block.width - x0);
            // rowStart can be far outside the table for pixels far from the gradient's line
            const float first =
                static_cast<float>(std::clamp(rowStart + x0 * double(alongX), -1e7, 1e7));
            for (int x = 0; x < n; ++x) {
                const float step = first + static_cast<float>(x) * alongX;
                indices[x] =
                    static_cast<int32_t>(std::min(std::max(0.0f, step), float(steps)) + 0.5f);
            }
            for (int x = 0; x < n; ++x)
                row[x0 + x] = table[static_cast<size_t>(indices[x])];
        }
    }
}

void GradientPixels::renderConcentric(const Block& block, CPoint centre, double radius) const {
    const double perPixel = steps / radius;
    const float across = static_cast<float>(perPixel);
    int32_t indices[chunk];
    for (int y = 0; y < block.height; ++y) {
        const float dy = static_cast<float>((block.top + y + 0.5 - centre.y) * perPixel);
        const float dy2 = dy * dy;
        uint32_t* row = block.pixels + static_cast<std::ptrdiff_t>(y) * block.stride;
        for (int x0 = 0; x0 < block.width; x0 += chunk) {
            const int n = std::min(chunk, block.width - x0);
            const float first = static_cast<float>((block.left + x0 + 0.5 - centre.x) * perPixel);
            for (int x = 0; x < n; ++x) {
                const float dx = first + static_cast<float>(x) * across;
                indices[x] =
                    static_cast<int32_t>(std::min(float(steps), std::sqrt(dx * dx + dy2)) + 0.5f);
            }
            for (int x = 0; x < n; ++x)
                row[x0 + x] = table[static_cast<size_t>(indices[x])];
        }
    }
}

} // namespace VSTGUI
