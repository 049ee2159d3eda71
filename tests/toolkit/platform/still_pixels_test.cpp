// Pictures laid unturned over other pixels, against the definition of source over on 8-bit
// premultiplied channels: each target channel times 255 − the picture's alpha, divided by 255
// and rounded, plus the picture's channel, at most 255; pixels outside the clip or the picture
// stay as they were.
#include "toolkit/platform/still_pixels.h"

#include "random_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace VSTGUI;

// `target` with the picture's pixel (0, 0) laid on (x, y), by the definition.
std::vector<uint32_t> reference(const std::vector<uint32_t>& picture, int pictureWidth,
                                int pictureHeight, std::vector<uint32_t> target, int width, int x,
                                int y, int left, int top, int right, int bottom) {
    for (int ty = top; ty < bottom; ++ty)
        for (int tx = left; tx < right; ++tx) {
            const int px = tx - x, py = ty - y;
            if (px < 0 || py < 0 || px >= pictureWidth || py >= pictureHeight)
                continue;
            const uint32_t source = picture[size_t(py) * pictureWidth + px];
            uint32_t& out = target[size_t(ty) * width + tx];
            const double keep = 255 - (source >> 24);
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const long kept = std::lround((out >> shift & 0xff) * keep / 255);
                result |= uint32_t(std::min(255L, long(source >> shift & 0xff) + kept)) << shift;
            }
            out = result;
        }
    return target;
}

TEST(StillPixels, PicturesLaidAnywhereGiveTheBytesOfSourceOverInsideTheClipOnly) {
    std::mt19937 random(12);
    std::uniform_int_distribution<uint32_t> word;
    for (int round = 0; round < 400; ++round) {
        const int width = 1 + int(random() % 120), height = 1 + int(random() % 40);
        const std::vector<uint32_t> picture = randomStretches(width, height, random);
        // Pictures whose rows lie apart, as in a wider surface.
        const int stride = width + int(random() % 3);
        std::vector<uint32_t> rows(size_t(stride) * height, 0xDEADBEEFu);
        for (int y = 0; y < height; ++y)
            std::copy_n(picture.begin() + y * width, width, rows.begin() + y * stride);
        const StillPixels still({rows.data(), stride, width, height});
        const int targetWidth = 100, targetHeight = 50;
        std::vector<uint32_t> under(size_t(targetWidth) * targetHeight);
        for (uint32_t& p : under)
            p = word(random);
        // Offsets that put the picture partly or wholly beside the target, and clips anywhere.
        const int x = int(random() % 200) - 100 - width / 2, y = int(random() % 80) - 30;
        int left = int(random() % targetWidth), right = int(random() % (targetWidth + 1));
        int top = int(random() % targetHeight), bottom = int(random() % (targetHeight + 1));
        if (round % 4 == 0) {
            left = top = 0;
            right = targetWidth;
            bottom = targetHeight;
        }
        std::vector<uint32_t> target = under;
        still.drawOver({target.data(), targetWidth, left, top, right, bottom}, x, y);
        const std::vector<uint32_t> expected =
            reference(picture, width, height, under, targetWidth, x, y, left, top, right, bottom);
        for (size_t i = 0; i < target.size(); ++i)
            ASSERT_EQ(target[i], expected[i])
                << "round " << round << ", pixel " << i % targetWidth << ", " << i / targetWidth
                << ", picture " << width << " x " << height << " at " << x << ", " << y << ", clip "
                << left << ", " << top << " to " << right << ", " << bottom;
    }
}

TEST(StillPixels, AnEmptyPictureDrawsNothing) {
    std::vector<uint32_t> picture(16 * 16, 0u);
    for (const PixelImage image :
         {PixelImage{picture.data(), 16, 16, 16}, PixelImage{picture.data(), 16, 0, 16}}) {
        const StillPixels still(image);
        EXPECT_FALSE(still.painted());
        std::vector<uint32_t> target(16 * 16, 0x12345678u);
        still.drawOver({target.data(), 16, 0, 0, 16, 16}, 0, 0);
        EXPECT_EQ(target, std::vector<uint32_t>(16 * 16, 0x12345678u));
    }
}

} // namespace
