#include "toolkit/platform/still_pixels.h"

#include "toolkit/platform/still_pixels_span.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace VSTGUI {
namespace {

// Transparent stretches shorter than this inside a row's paint are composited with it (which
// leaves their target pixels as they are) rather than ending a run, and opaque stretches
// shorter than this are composited rather than copied: a run costs more than a few pixels.
constexpr int kShortestGap = 16;
constexpr int kShortestCopy = 16;

inline bool opaque(uint32_t pixel) {
    return pixel >= 0xFF000000u;
}

// The first column from x on whose pixel is painted (width when there is none), four at a time
// through wide transparent stretches.
inline int skipTransparent(const uint32_t* row, int x, int width) {
    while (x + 4 <= width && (row[x] | row[x + 1] | row[x + 2] | row[x + 3]) == 0)
        x += 4;
    while (x < width && row[x] == 0)
        ++x;
    return x;
}

// The first column from x on whose pixel is not opaque (width when there is none).
inline int skipOpaque(const uint32_t* row, int x, int width) {
    while (x + 4 <= width && opaque(row[x] & row[x + 1] & row[x + 2] & row[x + 3]))
        x += 4;
    while (x < width && opaque(row[x]))
        ++x;
    return x;
}

} // namespace

StillPixels::StillPixels(const PixelImage& source) : picture(source) {
    if (picture.width <= 0 || picture.height <= 0)
        return;
    rowRuns.assign(static_cast<size_t>(picture.height) + 1, 0u);
    firstRow = picture.height;
    const int width = picture.width;
    for (int y = 0; y < picture.height; ++y) {
        rowRuns[static_cast<size_t>(y)] = static_cast<uint32_t>(runs.size());
        const uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
        // The start of the run being composited, or -1.
        int composited = -1;
        const auto endComposited = [&](int end) {
            if (composited >= 0)
                runs.push_back({composited, end, false});
            composited = -1;
        };
        for (int x = 0; x < width;) {
            if (opaque(row[x])) {
                const int end = skipOpaque(row, x, width);
                if (end - x >= kShortestCopy) {
                    endComposited(x);
                    runs.push_back({x, end, true});
                } else if (composited < 0) {
                    composited = x;
                }
                x = end;
            } else if (row[x] == 0) {
                const int end = skipTransparent(row, x, width);
                if (end == width || end - x >= kShortestGap)
                    endComposited(x);
                x = end;
            } else {
                if (composited < 0)
                    composited = x;
                ++x;
            }
        }
        endComposited(width);
        if (runs.size() > rowRuns[static_cast<size_t>(y)]) {
            firstRow = std::min(firstRow, y);
            endRow = y + 1;
        }
    }
    rowRuns[static_cast<size_t>(picture.height)] = static_cast<uint32_t>(runs.size());
}

void StillPixels::drawOver(const PixelTarget& target, int x, int y) const {
    // Target rows and columns in picture coordinates, kept apart from overflow.
    const int64_t top = std::max<int64_t>(firstRow, int64_t{target.top} - y);
    const int64_t bottom = std::min<int64_t>(endRow, int64_t{target.bottom} - y);
    const int64_t left = int64_t{target.left} - x;
    const int64_t right = int64_t{target.right} - x;
    if (right <= left)
        return;
    for (int64_t row = top; row < bottom; ++row) {
        const uint32_t* from = picture.pixels + row * picture.stride;
        uint32_t* to = target.pixels + (row + y) * target.stride;
        const Run* run = runs.data() + rowRuns[static_cast<size_t>(row)];
        const Run* end = runs.data() + rowRuns[static_cast<size_t>(row) + 1];
        for (; run != end && run->left < right; ++run) {
            const int64_t l = std::max<int64_t>(run->left, left);
            const int64_t r = std::min<int64_t>(run->right, right);
            if (r <= l)
                continue;
            if (run->copy)
                std::memcpy(to + x + l, from + l, static_cast<size_t>(r - l) * sizeof(uint32_t));
            else
                layStillSpan(from + l, to + x + l, static_cast<int>(r - l));
        }
    }
}

} // namespace VSTGUI
