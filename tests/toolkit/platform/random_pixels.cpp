/*
 * Fills each row with runs of pixels, each run repeating one randomly chosen kind of value. A run
 * is 1 to 6 or 1 to 40 pixels long, chosen evenly, and is cut short at the row's end. Every pixel
 * in a run is drawn anew from that kind, so only the kind is shared across the run.
 */
#include "random_pixels.h"

#include <algorithm>

namespace VSTGUI {

std::vector<uint32_t> randomStretches(int width, int height, std::mt19937& random) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    std::uniform_int_distribution<int> kind(0, 5), level(0, 255);
    std::uniform_int_distribution<uint32_t> word;
    const auto premultiplied = [&](int a) {
        // Each colour channel lies in 0 to a, which keeps the word valid premultiplied. For a =
        // 100, that is level % 101.
        const auto channel = [&] { return uint32_t(a == 0 ? 0 : level(random) % (a + 1)); };
        return uint32_t(a) << 24 | channel() << 16 | channel() << 8 | channel();
    };
    const auto pick = [&](int k) -> uint32_t {
        switch (k) {
        case 0:
            return 0;
        case 1:
            return premultiplied(255);
        case 2:
            return premultiplied(level(random));
        case 3:
            // Alpha 250 to 255, mostly just short of opaque.
            return premultiplied(250 + level(random) % 6);
        case 4:
            // Two in three come out transparent; the rest are opaque or of random alpha.
            return random() % 3 ? 0 : premultiplied(random() % 2 ? 255 : level(random));
        default:
            // Any 32-bit word, including colour above alpha.
            return word(random);
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            const int k = kind(random);
            const int length = 1 + int(random() % (random() % 2 ? 6 : 40));
            for (const int end = std::min(width, x + length); x < end; ++x)
                pixels[size_t(y) * width + x] = pick(k);
        }
    }
    return pixels;
}

} // namespace VSTGUI
