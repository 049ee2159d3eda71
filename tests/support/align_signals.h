// Synthetic recordings for the alignment tests, of the engine and of the tool: sounds (noise,
// speech, a band's mix, a bass DI) and what a track's path does to them (filters, an amp, a
// room, 16-bit samples), all deterministic so that every target makes the same material.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include <unsupported/Eigen/FFT>

namespace tovrin::testing {

constexpr double kPi = 3.14159265358979323846;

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

// The signal and the response convolved through the FFT, as long as the signal (causal).
inline std::vector<double> convolve(const std::vector<double>& signal,
                                    const std::vector<double>& response) {
    size_t size = 1;
    while (size < signal.size() + response.size())
        size *= 2;
    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    std::vector<double> a(size, 0.0), b(size, 0.0);
    std::copy(signal.begin(), signal.end(), a.begin());
    std::copy(response.begin(), response.end(), b.begin());
    std::vector<std::complex<double>> sa, sb;
    fft.fwd(sa, a);
    fft.fwd(sb, b);
    for (size_t k = 0; k < sa.size(); ++k)
        sa[k] *= sb[k];
    fft.inv(a, sa);
    a.resize(signal.size());
    return a;
}

// A brick-wall low-pass at hz: every frequency above it removed, the rest untouched and not
// delayed.
inline void brick_wall(std::vector<double>& signal, double hz, double rate) {
    size_t size = 1;
    while (size < signal.size())
        size *= 2;
    Eigen::FFT<double> fft;
    fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
    std::vector<double> padded(size, 0.0);
    std::copy(signal.begin(), signal.end(), padded.begin());
    std::vector<std::complex<double>> spectrum;
    fft.fwd(spectrum, padded);
    for (size_t k = 0; k < spectrum.size(); ++k)
        if (static_cast<double>(k) * rate / static_cast<double>(size) > hz)
            spectrum[k] = 0.0;
    fft.inv(padded, spectrum);
    std::copy_n(padded.begin(), signal.size(), signal.begin());
}

// A mix of a band: drums (kick, snare, hi-hat), a bass line and chords at 120 beats a minute,
// the notes and the hi-hat's pattern drawn anew every beat so that nothing repeats within a
// search window.
inline std::vector<double> music_like(double rate, std::int64_t frames, std::uint32_t seed) {
    Noise noise(seed), choice(seed + 1000u);
    std::vector<double> out(static_cast<size_t>(frames), 0.0);
    const std::int64_t beat = static_cast<std::int64_t>(rate * 0.5);
    const std::int64_t step = beat / 4;
    double kick_phase = 0.0, bass_phase = 0.0, chord_phase[3] = {0.0, 0.0, 0.0};
    double bass_hz = 55.0, chord_hz[3] = {220.0, 277.0, 330.0};
    bool hat = false;
    double high = 0.0;
    Resonator snare_body;
    snare_body.tune(190.0, 60.0, rate);
    for (std::int64_t n = 0; n < frames; ++n) {
        const std::int64_t index = n / beat;
        if (n % beat == 0) {
            const int note = static_cast<int>((choice.next() + 1.0) * 6.0);
            bass_hz = 41.2 * std::pow(2.0, note / 12.0);
            for (int v = 0; v < 3; ++v)
                chord_hz[v] = 2.0 * bass_hz * std::pow(2.0, (v == 0 ? 4 : v == 1 ? 7 : 12) / 12.0);
        }
        if (n % step == 0)
            hat = choice.next() > -0.3;
        const double t_beat = static_cast<double>(n % beat) / rate;
        const double t_step = static_cast<double>(n % step) / rate;
        kick_phase += (45.0 + 120.0 * std::exp(-t_beat / 0.02)) / rate;
        const double kick = std::sin(2.0 * kPi * kick_phase) * std::exp(-t_beat / 0.12);
        const double snare =
            index % 2 == 1
                ? (0.5 * noise.next() + 2.0 * snare_body(noise.next())) * std::exp(-t_beat / 0.07)
                : 0.0;
        const double white = noise.next();
        const double hiss = white - high;
        high = white;
        const double hihat = hat ? 0.3 * hiss * std::exp(-t_step / 0.015) : 0.0;
        bass_phase += bass_hz / rate;
        bass_phase -= std::floor(bass_phase);
        const double bass = 0.5 * (2.0 * bass_phase - 1.0) * std::exp(-t_beat / 0.4);
        double chords = 0.0;
        for (int v = 0; v < 3; ++v) {
            chord_phase[v] += chord_hz[v] / rate;
            for (int h = 1; h <= 6; ++h)
                chords += std::sin(2.0 * kPi * h * chord_phase[v]) / (h * 12.0);
        }
        out[static_cast<size_t>(n)] = 0.4 * (kick + snare + hihat + bass + chords);
    }
    return out;
}

// A bass guitar's direct signal: plucked notes from 41 to 110 Hz with a bright, decaying
// attack, one every half beat at 120 beats a minute, the notes drawn at random.
inline std::vector<double> bass_di(double rate, std::int64_t frames, std::uint32_t seed) {
    Noise choice(seed);
    std::vector<double> out(static_cast<size_t>(frames), 0.0);
    const std::int64_t note_frames = static_cast<std::int64_t>(rate * 0.25);
    double phase = 0.0, hz = 41.2;
    for (std::int64_t n = 0; n < frames; ++n) {
        if (n % note_frames == 0)
            hz = 41.2 * std::pow(2.0, std::floor((choice.next() + 1.0) * 8.5) / 12.0);
        const double t = static_cast<double>(n % note_frames) / rate;
        phase += hz / rate;
        double v = 0.0;
        for (int h = 1; h <= 12; ++h)
            v += std::sin(2.0 * kPi * h * phase) * std::exp(-t * 4.0 * h) / h;
        out[static_cast<size_t>(n)] = 0.5 * v * std::exp(-t * 3.0);
    }
    return out;
}

// A two-pole low-pass at hz as an analogue filter is one: causal, so that it shifts the phase
// (a darker room, a cabinet).
inline void causal_low_pass(std::vector<double>& signal, double hz, double rate) {
    const double w = std::tan(kPi * hz / rate), q = 0.707;
    const double norm = 1.0 / (1.0 + w / q + w * w);
    const double b0 = w * w * norm, b1 = 2.0 * b0, a1 = 2.0 * (w * w - 1.0) * norm,
                 a2 = (1.0 - w / q + w * w) * norm;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (double& v : signal) {
        const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = y;
    }
}

// The bass's amp as a mic hears it: overdriven, then the cabinet's low-pass at hz.
inline void bass_amp(std::vector<double>& signal, double hz, double rate) {
    for (double& v : signal)
        v = std::tanh(4.0 * v) / 2.0;
    causal_low_pass(signal, hz, rate);
}

// Samples as a 16-bit file holds them.
inline void quantise_16(std::vector<double>& signal) {
    for (double& v : signal)
        v = std::round(std::clamp(v, -1.0, 1.0) * 32767.0) / 32767.0;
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
    return convolve(signal, response);
}

inline double power(const std::vector<double>& signal) {
    double sum = 0.0;
    for (double v : signal)
        sum += v * v;
    return sum / static_cast<double>(signal.size());
}

} // namespace tovrin::testing
