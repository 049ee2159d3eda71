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

} // namespace

StillPixels::StillPixels(const PixelImage& source) : picture(source) {
    if (picture.width <= 0 || picture.height <= 0)
        return;
    rowRuns.assign(static_cast<size_t>(picture.height) + 1, 0u);
    firstRow = picture.height;
    for (int y = 0; y < picture.height; ++y) {
        rowRuns[static_cast<size_t>(y)] = static_cast<uint32_t>(runs.size());
        const uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
        const int width = picture.width;
        int x = 0;
        while (true) {
            // The next stretch of paint, up to a transparent gap long enough to skip.
            while (x < width && row[x] == 0)
                ++x;
            if (x == width)
                break;
            const int from = x;
            int end = x;
            while (x < width) {
                if (row[x] != 0) {
                    end = ++x;
                    continue;
                }
                const int gap = x;
                while (x < width && row[x] == 0 && x - gap < kShortestGap)
                    ++x;
                if (x == width || row[x] == 0)
                    break;
            }
            // Split into long opaque stretches, copied, and the rest, composited.
            int pending = from;
            for (int i = from; i < end;) {
                if (!opaque(row[i])) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && opaque(row[j]))
                    ++j;
                if (j - i >= kShortestCopy) {
                    if (i > pending)
                        runs.push_back({pending, i, false});
                    runs.push_back({i, j, true});
                    pending = j;
                }
                i = j;
            }
            if (end > pending)
                runs.push_back({pending, end, false});
        }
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
