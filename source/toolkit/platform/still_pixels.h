// A picture laid over other pixels unturned, at a whole pixel offset, for drawing backends that
// keep pictures drawn once (layers) and lay them down again. Each target pixel is composited
// under the picture pixel landing on it (source over), with the bytes of pixman's OVER. The
// picture's rows are measured once into runs of painted pixels: fully transparent stretches are
// skipped and opaque ones copied, and only what is left is composited.
// User-interface thread; reads the picture's pixels in place (they must stay where and as they
// were measured while this is used) and allocates nothing while drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/platform/pixel_image.h"

namespace VSTGUI {

class StillPixels {
public:
    // Measures the runs of `picture`'s rows.
    explicit StillPixels(const PixelImage& picture);

    // Lays the picture over `target` with its pixel (0, 0) on target pixel (x, y).
    void drawOver(const PixelTarget& target, int x, int y) const;

    // False when nothing in the picture is painted.
    bool painted() const { return !runs.empty(); }

private:
    // Columns left ... right - 1 of a row, copied when all of them are opaque, otherwise
    // composited.
    struct Run {
        int left;
        int right;
        bool copy;
    };
    PixelImage picture;
    // The runs of row y are runs[rowRuns[y]] ... runs[rowRuns[y + 1] - 1], left to right.
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns;
    // The rows with runs: firstRow ... endRow - 1.
    int firstRow = 0;
    int endRow = 0;
};

} // namespace VSTGUI
