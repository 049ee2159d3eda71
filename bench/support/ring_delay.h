// The baseline of the effect benchmarks: a hand-written stereo ring-buffer delay computing the
// same two taps as the two chains of the processor, with the same gains and the same linear mix.
#pragma once

#include <cstddef>
#include <vector>

namespace tovrin::bench {

class RingDelay {
public:
    explicit RingDelay(std::size_t length) : ring_(2 * (length + 1), 0.0), frames_(length + 1) {}

    // Writes one frame and mixes the taps `a` and `b` frames back with weight w on b.
    void process(double left, double right, std::size_t a, std::size_t b, double gain_a,
                 double gain_b, double w, double& out_left, double& out_right) {
        ring_[2 * write_] = left;
        ring_[2 * write_ + 1] = right;
        std::size_t ra = write_ + a;
        if (ra >= frames_) {
            ra -= frames_;
        }
        std::size_t rb = write_ + b;
        if (rb >= frames_) {
            rb -= frames_;
        }
        out_left = ring_[2 * rb] * gain_b * w + ring_[2 * ra] * gain_a * (1.0 - w);
        out_right = ring_[2 * rb + 1] * gain_b * w + ring_[2 * ra + 1] * gain_a * (1.0 - w);
        write_ = write_ == 0 ? frames_ - 1 : write_ - 1;
    }

private:
    std::vector<double> ring_;
    std::size_t frames_;
    std::size_t write_ = 0;
};

} // namespace tovrin::bench
