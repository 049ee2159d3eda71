// The block-copy limit of the effect benchmarks: a stereo ring-buffer delay that handles a whole
// block at once. The input block is copied into the ring and the delayed block copied out,
// scaled by the gain, each in two pieces at most. One ring of doubles per channel, written
// forwards; what a steady delay of constant time and gain computes, with nothing else.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tovrin::bench {

class BlockRingDelay {
public:
    explicit BlockRingDelay(std::size_t length) : frames_(length + 1) {
        ring_[0].assign(frames_, 0.0);
        ring_[1].assign(frames_, 0.0);
    }

    // `n` frames of `in` into the ring; `out` the same frames `delay` frames back, times `gain`.
    // Needs n + delay <= length + 1 (the block never overwrites what it reads).
    template <typename Sample>
    void process(const Sample* const in[2], Sample* const out[2], std::size_t n, std::size_t delay,
                 double gain) {
        for (int c = 0; c < 2; ++c) {
            double* ring = ring_[c].data();
            const std::size_t first = std::min(n, frames_ - write_);
            copy_in(in[c], ring + write_, first);
            copy_in(in[c] + first, ring, n - first);
            const std::size_t read = write_ >= delay ? write_ - delay : write_ + frames_ - delay;
            const std::size_t head = std::min(n, frames_ - read);
            scale_out(ring + read, out[c], head, gain);
            scale_out(ring, out[c] + head, n - head, gain);
        }
        write_ = (write_ + n) % frames_;
    }

private:
    template <typename Sample> static void copy_in(const Sample* from, double* to, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            to[i] = static_cast<double>(from[i]);
        }
    }
    template <typename Sample>
    static void scale_out(const double* from, Sample* to, std::size_t n, double gain) {
        for (std::size_t i = 0; i < n; ++i) {
            to[i] = static_cast<Sample>(from[i] * gain);
        }
    }

    std::vector<double> ring_[2];
    std::size_t frames_;
    std::size_t write_ = 0;
};

} // namespace tovrin::bench
