// A block of stereo frames described before it is computed, as a chain that delays and scales
// its input leaves it: frames from a delay line's ring and from the planar input, optionally
// times one factor. The loops over such blocks are in block_loops.h.
//
// Rings are those of delay_ring.h for two channels: frames interleaved (left, right), positions
// in doubles, consecutive frames at descending positions (a delay line's write position moves
// back one frame per frame, wrapping around). No allocation, no checks: the caller keeps
// positions below the ring's size.
#pragma once

#include <cstdint>

namespace fxops {

// Frame f of a block, for 0 <= f < the block's length: the ring frame at (read - 2f) modulo
// size when f < history, otherwise frame f - shift of the planar input (left, right); times
// factor when scaled.
template <typename Src> struct block_values {
    const double* ring;
    std::uint64_t size;
    std::uint64_t read;
    std::uint64_t history;
    const Src* left;
    const Src* right;
    std::uint64_t shift;
    double factor;
    bool scaled;
};

// The planar frames as they are.
template <typename Src> block_values<Src> planar_values(const Src* left, const Src* right) {
    return {nullptr, 0, 0, 0, left, right, 0, 1.0, false};
}

// The position `frames` frames on from `position` in a stereo ring of `size` doubles.
inline std::uint64_t frames_on(std::uint64_t position, std::uint64_t frames, std::uint64_t size) {
    std::uint64_t back = 2 * frames;
    if (back >= size) {
        back %= size; // only for more frames than the ring holds
    }
    return position >= back ? position - back : position + size - back;
}

} // namespace fxops
