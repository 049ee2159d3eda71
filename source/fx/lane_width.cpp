/*
 * Chooses how many double lanes the block loops use, detecting AVX support on first use and
 * caching it; tests may force 2, or 4 where the processor supports AVX.
 */
#include "fx/lane_width.h"

#include <atomic>

namespace fxops {

namespace {

// 0 until detected.
std::atomic<int> chosen_width{0};

int widest_supported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") ? 4 : 2;
}

} // namespace

int block_lane_width() {
    int width = chosen_width.load(std::memory_order_relaxed);
    // Concurrent first calls may both detect; they store the same width, so relaxed ordering is
    // enough.
    if (width == 0) {
        width = widest_supported();
        chosen_width.store(width, std::memory_order_relaxed);
    }
    return width;
}

bool set_block_lane_width(int width) {
    if (width != 2 && !(width == 4 && widest_supported() == 4)) {
        return false;
    }
    chosen_width.store(width, std::memory_order_relaxed);
    return true;
}

} // namespace fxops
