// Synthetic recordings for the alignment tests: a reference and a track that carries the same
// sound shifted, scaled, filtered, reverberated or buried in noise, held in memory and read
// through the host's reader interface.
#pragma once

#include "audio_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tovrin_host::testing {

constexpr double kPi = 3.14159265358979323846;

// Interleaved samples read as an audio file.
class MemoryReader : public AudioReader {
public:
    MemoryReader(double rate, int channels, std::vector<double> interleaved)
        : format_{rate, channels, SampleFormat::float32}, samples_(std::move(interleaved)) {}
    const AudioFormat& format() const override { return format_; }
    std::int64_t frames() const override {
        return static_cast<std::int64_t>(samples_.size()) / format_.channels;
    }
    std::int64_t read(double* interleaved, std::int64_t count) override {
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

// Deterministic noise, uniform in −1 … 1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

inline std::vector<double> white_noise(std::int64_t frames, std::uint32_t seed) {
    Noise noise(seed);
    std::vector<double> out(static_cast<size_t>(frames));
    for (double& v : out)
        v = 0.5 * noise.next();
    return out;
}

// A two-pole resonator at frequency hz with bandwidth bw, one sample in, one out.
class Resonator {
public:
    void tune(double hz, double bw, double rate) {
        const double r = std::exp(-kPi * bw / rate);
        a1_ = 2.0 * r * std::cos(2.0 * kPi * hz / rate);
        a2_ = -r * r;
        g_ = 1.0 - r;
    }
    double operator()(double x) {
        const double y = g_ * x + a1_ * y1_ + a2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double a1_ = 0.0, a2_ = 0.0, g_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// Speech-like sound: syllables of a gliding voiced buzz (100 … 220 Hz) through two moving
// formants, fricative noise bursts between some of them, and pauses.
inline std::vector<double> speech_like(double rate, std::int64_t frames, std::uint32_t seed) {
    Noise noise(seed);
    std::vector<double> out(static_cast<size_t>(frames));
    Resonator f1, f2, fricative;
    fricative.tune(4500.0, 2000.0, rate);
    const std::int64_t syllable = static_cast<std::int64_t>(rate * 0.22);
    double phase = 0.0;
    for (std::int64_t n = 0; n < frames; ++n) {
        const std::int64_t index = n / syllable;
        const double t = static_cast<double>(n % syllable) / static_cast<double>(syllable);
        const int kind = static_cast<int>((index * 7 + seed) % 5); // 0: pause, 1: fricative
        if (n % syllable == 0) {
            f1.tune(400.0 + 80.0 * static_cast<double>(index % 5), 90.0, rate);
            f2.tune(1100.0 + 230.0 * static_cast<double>(index % 7), 140.0, rate);
        }
        const double envelope = std::sin(kPi * t);
        double v = 0.0;
        if (kind == 1) {
            v = 0.6 * envelope * fricative(noise.next());
        } else if (kind != 0) {
            const double pitch = 100.0 + 120.0 * (0.5 + 0.5 * std::sin(2.0 * kPi * 0.7 * n / rate));
            phase += pitch / rate;
            const double pulse = phase >= 1.0 ? 1.0 : 0.0;
            phase -= std::floor(phase);
            const double source = pulse + 0.02 * noise.next();
            v = 4.0 * envelope * (f1(source) + 0.5 * f2(source));
        }
        out[static_cast<size_t>(n)] = v;
    }
    return out;
}

// A zero-phase low-pass at hz: two one-pole low-passes forward, then two backward, so that
// the sound is filtered but not delayed.
inline void low_pass(std::vector<double>& signal, double hz, double rate) {
    const double a = std::exp(-2.0 * kPi * hz / rate);
    for (int stage = 0; stage < 2; ++stage) {
        double y = 0.0;
        for (double& v : signal)
            v = y = (1.0 - a) * v + a * y;
        y = 0.0;
        for (auto v = signal.rbegin(); v != signal.rend(); ++v)
            *v = y = (1.0 - a) * *v + a * y;
    }
}

// A room: the direct sound plus a decaying noise burst from 2 ms on, as long as tail_seconds,
// with reverb_to_direct times the direct sound's energy.
inline std::vector<double> reverberate(const std::vector<double>& signal, double rate,
                                       double tail_seconds, double reverb_to_direct,
                                       std::uint32_t seed) {
    Noise noise(seed);
    const size_t start = static_cast<size_t>(0.002 * rate);
    std::vector<double> response(static_cast<size_t>(tail_seconds * rate) + start, 0.0);
    response[0] = 1.0;
    double energy = 0.0;
    for (size_t i = start; i < response.size(); ++i) {
        const double decay =
            std::exp(-6.9 * static_cast<double>(i) / static_cast<double>(response.size()));
        response[i] = noise.next() * decay;
        energy += response[i] * response[i];
    }
    const double scale = std::sqrt(reverb_to_direct / energy);
    for (size_t i = start; i < response.size(); ++i)
        response[i] *= scale;
    std::vector<double> out(signal.size(), 0.0);
    for (size_t n = 0; n < signal.size(); ++n) {
        const size_t taps = std::min(response.size(), n + 1);
        double sum = 0.0;
        for (size_t k = 0; k < taps; ++k)
            sum += response[k] * signal[n - k];
        out[n] = sum;
    }
    return out;
}

inline double power(const std::vector<double>& signal) {
    double sum = 0.0;
    for (double v : signal)
        sum += v * v;
    return sum / static_cast<double>(signal.size());
}

} // namespace tovrin_host::testing
