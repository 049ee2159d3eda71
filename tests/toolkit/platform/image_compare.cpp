/*
 * Compares two RGBA pictures by their alpha-weighted channels. compare visits every pixel of ours:
 * the plain difference from the reference pixel at the same place goes into the mean, and the
 * smallest difference from any pixel in its 3 x 3 reference neighbourhood goes into worst and
 * badPixels. saveDifference draws each nonzero plain difference as a red pixel on the shared
 * canvas and saves it as PNG. Both read reference at ours' width and height.
 */
#include "image_compare.h"

#include <algorithm>
#include <cstdlib>

#include "test_canvas.h"

namespace drawtest {
namespace {

// The largest difference of the alpha-weighted channels.
int pixelDifference(const uint8_t* a, const uint8_t* b) {
    // Alpha is compared as it is, and colours are premultiplied with rounding, e.g. 200 at alpha
    // 128 gives (25600 + 127) / 255 = 100; at alpha 0 every colour becomes 0.
    int worst = std::abs(int(a[3]) - int(b[3]));
    for (int c = 0; c < 3; ++c) {
        const int va = (a[c] * a[3] + 127) / 255;
        const int vb = (b[c] * b[3] + 127) / 255;
        worst = std::max(worst, std::abs(va - vb));
    }
    return worst;
}

const uint8_t* pixel(const Image& image, int x, int y) {
    return &image.rgba[(std::size_t(y) * image.width + x) * 4];
}

} // namespace

Difference compare(const Image& ours, const Image& reference, int tolerance) {
    Difference d;
    double sum = 0;
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            const uint8_t* p = pixel(ours, x, y);
            const int same = pixelDifference(p, pixel(reference, x, y));
            sum += same;
            int best = same;
            // The neighbourhood is clamped to the picture, so a corner pixel has only 4
            // candidates.
            for (int ny = std::max(0, y - 1); ny <= std::min(ours.height - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(ours.width - 1, x + 1); ++nx)
                    best = std::min(best, pixelDifference(p, pixel(reference, nx, ny)));
            d.worst = std::max(d.worst, best);
            if (best > tolerance)
                ++d.badPixels;
        }
    }
    // The mean uses the plain difference, not the neighbourhood best.
    d.mean = sum / (double(ours.width) * ours.height);
    return d;
}

bool saveDifference(const Image& ours, const Image& reference, const std::string& path) {
    VSTGUI::OffscreenContext* offscreen = sharedCanvas(ours.width, ours.height);
    if (!offscreen)
        return false;
    VSTGUI::CDrawContext& context = *offscreen->getDrawContext();
    // Aliased, so each 1 x 1 rectangle fills exactly one pixel.
    context.setDrawMode(VSTGUI::kAliasing);
    context.setFillColor(VSTGUI::kBlackCColor);
    context.drawRect(VSTGUI::CRect(0, 0, ours.width, ours.height), VSTGUI::kDrawFilled);
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            const int d = pixelDifference(pixel(ours, x, y), pixel(reference, x, y));
            if (d == 0)
                continue;
            context.setFillColor(VSTGUI::CColor(static_cast<uint8_t>(d), 0, 0));
            context.drawRect(VSTGUI::CRect(x, y, x + 1, y + 1), VSTGUI::kDrawFilled);
        }
    }
    return offscreen->savePNG(path);
}

} // namespace drawtest
