#include "toolkit/platform/turned_pixels.h"

#include "toolkit/platform/turned_pixels_span.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace VSTGUI {
namespace {

// Half a pixel's diagonal: how far a pixel's area reaches beyond its centre.
constexpr double kPixelReach = 0.7072;
// How far beyond a painted pixel's area a target pixel may still take some of its colour:
// bilinear interpolation reads the picture pixels within one pixel of the mapped centre.
constexpr double kSampleReach = 1.0;

// Narrows [lo, hi] to the x where a · x + b lies within [min, max].
void keepWithin(double a, double b, double min, double max, double& lo, double& hi) {
    if (std::fabs(a) < 1e-12) {
        if (b < min || b > max)
            hi = lo - 1;
        return;
    }
    double from = (min - b) / a;
    double to = (max - b) / a;
    if (from > to)
        std::swap(from, to);
    lo = std::max(lo, from);
    hi = std::min(hi, to);
}

// floor(value · 65536) for values well inside ±16384.
inline int64_t fixed16(double value) {
    constexpr double bias = 1073741824.0; // 2^30: keeps the truncated number positive
    return static_cast<int64_t>(value * 65536.0 + bias) - static_cast<int64_t>(bias);
}

} // namespace

TurnedPixels::TurnedPixels(const Image& source, CPoint centre) : turningPoint(centre) {
    const Image& picture = source;
    double nearest = std::numeric_limits<double>::infinity();
    double farthest = 0;
    int left = picture.width, top = picture.height, right = 0, bottom = 0;
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
        const double dy = y + 0.5 - centre.y;
        int first = -1, last = -1;
        for (int x = 0; x < picture.width; ++x) {
            if (row[x] == 0)
                continue;
            if (first < 0)
                first = x;
            last = x;
            const double dx = x + 0.5 - centre.x;
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
        if (first < 0)
            continue;
        // The farthest painted pixel of a row is one of its ends.
        for (int x : {first, last}) {
            const double dx = x + 0.5 - centre.x;
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left)
        return;
    contentLeft = left;
    contentTop = top;
    contentRight = right;
    contentBottom = bottom;
    innerRadius = std::max(0.0, std::sqrt(nearest) - kPixelReach - kSampleReach);
    outerRadius = std::sqrt(farthest) + kPixelReach + kSampleReach;
    // The painted box with a transparent border, read where it is turned, and the same
    // transposed: pictures turned by more than 45 degrees read it along its rows.
    copyLeft = left - 1;
    copyTop = top - 1;
    copyWidth = right - left + 3;
    copyHeight = bottom - top + 3;
    straight.assign(static_cast<size_t>(copyWidth) * copyHeight, 0u);
    for (int y = top; y < bottom; ++y)
        std::copy(picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride + left,
                  picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride + right,
                  straight.begin() + static_cast<std::ptrdiff_t>(y - copyTop) * copyWidth +
                      (left - copyLeft));
    // Transposed in blocks that stay in the cache on both sides.
    transposed.assign(straight.size(), 0u);
    constexpr int block = 32;
    for (int by = 0; by < copyHeight; by += block)
        for (int bx = 0; bx < copyWidth; bx += block)
            for (int y = by; y < std::min(copyHeight, by + block); ++y)
                for (int x = bx; x < std::min(copyWidth, bx + block); ++x)
                    transposed[static_cast<size_t>(x) * copyHeight + y] =
                        straight[static_cast<size_t>(y) * copyWidth + x];
}

void TurnedPixels::drawOver(const Target& target, CPoint at, double radians) const {
    if (!painted() || target.right <= target.left || target.bottom <= target.top ||
        !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(radians))
        return;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double outer2 = outerRadius * outerRadius;
    const double inner2 = innerRadius * innerRadius;
    const int firstRow = std::max(target.top, static_cast<int>(std::floor(at.y - outerRadius)));
    const int endRow = std::min(target.bottom, static_cast<int>(std::ceil(at.y + outerRadius)) + 1);
    // Steep turns read the transposed copy, whose rows then run along the target's rows.
    const bool steep = std::fabs(s) > std::fabs(c);
    const uint32_t* pixels = steep ? transposed.data() : straight.data();
    const int w = steep ? copyHeight : copyWidth;
    const int h = steep ? copyWidth : copyHeight;
    const TurnedTexels picture{pixels, w, h};
    for (int y = firstRow; y < endRow; ++y) {
        const double dy = y + 0.5 - at.y;
        if (dy * dy > outer2)
            continue;
        // Picture coordinates (pixel centres at whole numbers) of this row's pixel x:
        // u = uA + x · c, v = vA − x · s.
        const double dx0 = 0.5 - at.x;
        const double uA = turningPoint.x - 0.5 + dx0 * c + dy * s;
        const double vA = turningPoint.y - 0.5 - dx0 * s + dy * c;
        // Where the row meets the ring and the painted box (mapped back into the picture).
        const double half = std::sqrt(outer2 - dy * dy);
        double lo = at.x - 0.5 - half;
        double hi = at.x - 0.5 + half;
        keepWithin(c, uA, contentLeft - 1.0, contentRight, lo, hi);
        keepWithin(-s, vA, contentTop - 1.0, contentBottom, lo, hi);
        if (!(hi >= lo))
            continue;
        // The hole of the ring splits the row in two.
        double holeLo = hi + 1, holeHi = hi;
        if (dy * dy < inner2) {
            const double hole = std::sqrt(inner2 - dy * dy);
            holeLo = at.x - 0.5 - hole;
            holeHi = at.x - 0.5 + hole;
        }
        uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        // Picture positions in 16.16 fixed point, a function of x alone (whatever span a
        // pixel is drawn in, it reads the same picture position).
        const int64_t uStart = fixed16(uA - copyLeft);
        const int64_t vStart = fixed16(vA - copyTop);
        const int64_t uStep = fixed16(c);
        const int64_t vStep = -fixed16(s);
        // Along the copy's rows (a) and down its columns (b).
        const int64_t aStart = steep ? vStart : uStart;
        const int64_t bStart = steep ? uStart : vStart;
        const int64_t aStep = steep ? vStep : uStep;
        const int64_t bStep = steep ? uStep : vStep;
        const auto span = [&](double from, double to) {
            const int x0 = std::max(target.left, static_cast<int>(std::ceil(from)));
            const int x1 = std::min(target.right - 1, static_cast<int>(std::floor(to)));
            if (x1 >= x0)
                layTurnedSpan(picture, aStart + aStep * x0, bStart + bStep * x0, aStep, bStep,
                              row + x0, x1 - x0 + 1);
        };
        if (holeHi < holeLo) {
            span(lo, hi);
        } else {
            span(lo, std::min(hi, holeLo));
            span(std::max(lo, holeHi), hi);
        }
    }
}

} // namespace VSTGUI
