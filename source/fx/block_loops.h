// The loops over described blocks (block_values.h): computing one into planar buffers,
// cross-fading two, and writing planar frames into a ring. Each runs the loop of
// block_kernel.h on the vectors that lane_width.h chose (four-lane AVX ones where the machine
// has them), which changes the speed and never a result.
//
// Contract: as the kernel's (no allocation, no checks); one choice read per call.
#pragma once

#include "fx/block_kernel.h"
#include "fx/block_values.h"
#include "fx/lane_width.h"

#include <cstddef>
#include <cstdint>

namespace fxops {

namespace block_kernel {
// The four-lane loops, compiled for AVX (block_kernel_avx.cpp): call only where the machine
// has it. Instantiated for float and double samples, one or two rings.
template <typename Src, typename Out>
void compute_wide(const block_values<Src>& v, Out* left, Out* right, std::uint64_t frames);
template <typename Src, typename Out>
void cross_fade_wide(const block_values<Src>& a, const block_values<Src>& b,
                     std::int32_t first_step, double step_weight, Out* left, Out* right,
                     std::uint64_t frames);
template <std::size_t R, typename Src>
void write_wide(double* const (&rings)[R], std::uint64_t size, std::uint64_t write, const Src* left,
                const Src* right, std::uint64_t frames);
} // namespace block_kernel

// Frames 0 … frames - 1 of v, converted to Out, into planar buffers.
template <typename Src, typename Out>
void compute_block(const block_values<Src>& v, Out* left, Out* right, std::uint64_t frames) {
    if (block_lane_width() == 4) {
        block_kernel::compute_wide(v, left, right, frames);
    } else {
        block_kernel::compute<2>(v, left, right, frames);
    }
}

// A linear cross-fade from a to b, converted to Out: frame f is b × w + a × (1 − w) with
// w = (first_step + f) × step_weight, the step an integer.
template <typename Src, typename Out>
void cross_fade_block(const block_values<Src>& a, const block_values<Src>& b,
                      std::int32_t first_step, double step_weight, Out* left, Out* right,
                      std::uint64_t frames) {
    if (block_lane_width() == 4) {
        block_kernel::cross_fade_wide(a, b, first_step, step_weight, left, right, frames);
    } else {
        block_kernel::cross_fade<2>(a, b, first_step, step_weight, left, right, frames);
    }
}

// Writes planar frames 0 … frames - 1, converted to double, into each of R rings of `size`
// doubles, frame f at (write - 2f) modulo size. Only the last size / 2 frames are stored: the
// earlier ones would be overwritten within the same frames.
template <std::size_t R, typename Src>
void write_block(double* const (&rings)[R], std::uint64_t size, std::uint64_t write,
                 const Src* left, const Src* right, std::uint64_t frames) {
    if (block_lane_width() == 4) {
        block_kernel::write_wide(rings, size, write, left, right, frames);
    } else {
        block_kernel::write_rings<2>(rings, size, write, left, right, frames);
    }
}

} // namespace fxops
