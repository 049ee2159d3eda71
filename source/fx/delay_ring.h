// The arithmetic of a delay line kept as a ring of frames in a state vector: where it writes,
// where it reads, and how its write position moves. Shared by every processor that runs a
// delay, so that they all move through the ring in the same whole frames.
//
// Positions and sizes are in doubles (frame index × channel count). No allocation, no checks:
// the caller passes a ring of `size` doubles and a write position below `size`.
#pragma once

#include "fx/fxops.h"

#include <cstddef>
#include <cstdint>

namespace fxops {

// What a delay's arguments fix about its ring at one sample rate.
struct ring_geometry {
    std::uint64_t size; // (L + 1) × N doubles, L the longest delay in frames
    std::uint64_t back; // L × N: added modulo `size`, moves the write position back one frame
    std::uint64_t tap;  // d × N: from the write position to the read position, d the delay
};

// The ring of a delay with `maximum` and `time` in seconds over `channel_count` channels:
// L = ceil(rate × max(maximum, 0.0001)) and d the time limited to 0 … max(maximum, 0.0001),
// in whole frames.
inline ring_geometry ring_geometry_for(double sample_rate, double maximum, double time,
                                       std::uint64_t channel_count) {
    const double m = maximum < 0.0001 ? 0.0001 : maximum;
    const std::uint64_t length = delay_length_frames(sample_rate, maximum);
    const double limited = m < time ? m : (0.0 < time ? time : 0.0);
    const std::uint64_t frames = whole_frames(sample_rate * limited);
    return {(length + 1) * channel_count, length * channel_count, frames * channel_count};
}

// A write position as its state slot holds it, brought into the ring.
inline std::uint64_t ring_position(double slot, std::uint64_t size) {
    std::uint64_t w = slot_to_count(slot);
    if (w >= size) {
        w %= size; // never for a slot a delay wrote itself
    }
    return w;
}

// Writes `values` at w, replaces them with the frame `tap` behind and returns the next write
// position. Both sums stay below twice the ring size, so one subtraction is the remainder.
template <std::size_t N>
inline std::uint64_t ring_step(double* ring, const ring_geometry& g, std::uint64_t w,
                               double (&values)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        ring[w + i] = values[i];
    }
    const std::uint64_t read_sum = w + g.tap;
    const std::uint64_t r = read_sum >= g.size ? read_sum - g.size : read_sum;
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = ring[r + i];
    }
    const std::uint64_t write_sum = w + g.back;
    return write_sum >= g.size ? write_sum - g.size : write_sum;
}

} // namespace fxops
