// Interleaved samples held in memory and read through the tool's reader interface, for the
// alignment tests' synthetic recordings.
#pragma once

#include "audio/audio_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tovrin_host::testing {

// Serves a fixed set of interleaved samples; read copies forward from a position that only
// advances, so each reader is read through once.
class MemoryReader : public AudioReader {
public:
    // Always declares float32, whatever the samples came from.
    MemoryReader(double rate, int channels, std::vector<double> interleaved)
        : format_{rate, channels, SampleFormat::float32}, samples_(std::move(interleaved)) {}
    const AudioFormat& format() const override { return format_; }
    const std::vector<double>& samples() const { return samples_; }
    std::int64_t frames() const override {
        // Integer division drops a trailing partial frame.
        return static_cast<std::int64_t>(samples_.size()) / format_.channels;
    }
    std::int64_t read(double* interleaved, std::int64_t count) override {
        // Clamps to the frames left, so at the end read copies nothing and returns 0.
        const std::int64_t n = std::min(count, frames() - position_);
        std::copy_n(samples_.begin() + position_ * format_.channels, n * format_.channels,
                    interleaved);
        position_ += n;
        return n;
    }

private:
    AudioFormat format_;
    std::vector<double> samples_;
    std::int64_t position_ = 0;
};

} // namespace tovrin_host::testing
