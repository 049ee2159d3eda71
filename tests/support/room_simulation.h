// Multi-mic recordings as a small room makes them, for the alignment tests and bench: a drum
// kit (kick, snare, hi-hat, toms) heard by close mics, a stereo overhead pair and a far room
// mic, and a bass DI against its amp. Every path from a source to a mic has the direct sound at
// its distance (fractional delay, level by distance), 6–10 early reflections 1.5–25 ms later and
// 3–12 dB down, and a diffuse tail of a given RT60 scaled to a direct-to-reverberant ratio;
// each mic adds its own noise. Everything is drawn from the seeded generator of
// align_signals.h and convolved through the FFT, so that every target makes the same material.
//
// The truth for a pair is found without the engine: brute force over every lag and both signs
// for the setting that makes the aligned sum loudest in a fixed band (band_sum).
#pragma once

#include "align_signals.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tovrin::testing {

constexpr double kSpeedOfSound = 343.0; // m/s

// A seeded drum part: hits drawn on a sixteenth-note grid at 110 beats a minute.
struct DrumParts {
    std::vector<double> kick, snare, hat, toms;
};

inline DrumParts drum_parts(double rate, std::int64_t frames, std::uint32_t seed) {
    Noise noise(seed), choice(seed + 500u);
    DrumParts parts;
    for (auto* part : {&parts.kick, &parts.snare, &parts.hat, &parts.toms})
        part->assign(static_cast<size_t>(frames), 0.0);
    const std::int64_t step = static_cast<std::int64_t>(rate * 60.0 / 110.0 / 4.0);
    Resonator snare_body, tom;
    snare_body.tune(185.0, 120.0, rate);
    double kick_phase = 0.0, tom_hz = 110.0, hat_high = 0.0;
    std::int64_t kick_at = -frames, snare_at = -frames, hat_at = -frames, tom_at = -frames;
    double kick_level = 1.0, snare_level = 1.0, hat_level = 1.0;
    for (std::int64_t n = 0; n < frames; ++n) {
        if (n % step == 0) {
            const std::int64_t s = (n / step) % 16;
            const double a = choice.next(), b = choice.next(), c = choice.next(), d = choice.next();
            if (s == 0 || s == 8 || (s % 2 == 0 && a > 0.4) || a > 0.85) {
                kick_at = n;
                kick_level = 0.8 + 0.2 * b;
                kick_phase = 0.0;
            }
            if (s == 4 || s == 12 || b > 0.8) {
                snare_at = n;
                snare_level = s == 4 || s == 12 ? 1.0 : 0.35;
            }
            if (c > -0.6) {
                hat_at = n;
                hat_level = 0.6 + 0.4 * d;
            }
            if (d > 0.75 && s > 11) {
                tom_at = n;
                tom_hz = 90.0 + 60.0 * (c + 1.0);
                tom.tune(tom_hz, 40.0, rate);
            }
        }
        const double tk = static_cast<double>(n - kick_at) / rate;
        kick_phase += (52.0 + 180.0 * std::exp(-tk / 0.012)) / rate;
        const double click = tk < 0.004 ? 6.0 * noise.next() * (1.0 - tk / 0.004) : 0.0;
        parts.kick[static_cast<size_t>(n)] =
            kick_level * (std::sin(2.0 * kPi * kick_phase) * std::exp(-tk / 0.1) + click);
        const double ts = static_cast<double>(n - snare_at) / rate;
        const double rattle = noise.next();
        parts.snare[static_cast<size_t>(n)] =
            snare_level *
            (rattle * std::exp(-ts / 0.09) + 0.1 * snare_body(rattle) * std::exp(-ts / 0.05));
        const double th = static_cast<double>(n - hat_at) / rate;
        const double white = noise.next();
        parts.hat[static_cast<size_t>(n)] =
            hat_level * 0.25 * (white - hat_high) * std::exp(-th / 0.02);
        hat_high = white;
        const double tt = static_cast<double>(n - tom_at) / rate;
        parts.toms[static_cast<size_t>(n)] =
            tom(tt < 0.003 ? noise.next() : 0.0) * std::exp(-tt / 0.3);
    }
    // Levels as a drummer plays them, RMS: the kick and snare loudest, the hi-hat lowest.
    const double levels[4] = {0.3, 0.25, 0.06, 0.1};
    int i = 0;
    for (auto* part : {&parts.kick, &parts.snare, &parts.hat, &parts.toms}) {
        const double gain = levels[i++] / std::sqrt(std::max(power(*part), 1e-30));
        for (double& v : *part)
            v *= gain;
    }
    return parts;
}

// How a mic hears one source: its distance, and the room around the path.
struct RoomPath {
    double distance = 1.0;      // metres; the direct sound's delay and its level (1/distance)
    double drr_db = 6.0;        // direct over the tail's energy, dB
    double rt60 = 0.5;          // seconds
    double reflections_db = -6; // the loudest early reflection, dB (the others 0–6 dB below)
};

// Adds `gain` times a unit impulse at the fractional frame `at` (a windowed sinc of ±16 frames).
inline void add_impulse(std::vector<double>& response, double at, double gain) {
    const long centre = static_cast<long>(std::floor(at));
    for (long i = centre - 15; i <= centre + 16; ++i) {
        if (i < 0 || i >= static_cast<long>(response.size()))
            continue;
        const double x = static_cast<double>(i) - at;
        const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        const double window = 0.5 + 0.5 * std::cos(kPi * x / 17.0);
        response[static_cast<size_t>(i)] += gain * sinc * window;
    }
}

// The impulse response of a path, from the source's sound to the mic.
inline std::vector<double> room_response(const RoomPath& path, double rate, std::uint32_t seed) {
    Noise noise(seed);
    const double direct = path.distance / kSpeedOfSound * rate;
    const double tail_start = direct + 0.01 * rate;
    const size_t length = static_cast<size_t>(direct + 20.0 + 1.2 * path.rt60 * rate);
    std::vector<double> response(length, 0.0);
    const double level = 1.0 / path.distance;
    add_impulse(response, direct, level);
    const int reflections = 6 + static_cast<int>((noise.next() + 1.0) * 2.49); // 6 … 10
    for (int i = 0; i < reflections; ++i) {
        const double later = (1.5 + 23.5 * 0.5 * (noise.next() + 1.0)) * 0.001 * rate;
        const double db = path.reflections_db - 3.0 * (noise.next() + 1.0);
        add_impulse(response, direct + later, level * std::pow(10.0, db / 20.0));
    }
    std::vector<double> tail(length, 0.0);
    double energy = 0.0;
    for (size_t i = static_cast<size_t>(tail_start); i < length; ++i) {
        const double t = (static_cast<double>(i) - direct) / rate;
        tail[i] = noise.next() * std::pow(10.0, -3.0 * t / path.rt60);
        energy += tail[i] * tail[i];
    }
    const double scale = level * std::sqrt(std::pow(10.0, -path.drr_db / 10.0) / energy);
    for (size_t i = 0; i < length; ++i)
        response[i] += scale * tail[i];
    return response;
}

// Adds to `mic` the source heard along the path.
inline void hear(std::vector<double>& mic, const std::vector<double>& source, const RoomPath& path,
                 double rate, std::uint32_t seed) {
    const std::vector<double> heard = convolve(source, room_response(path, rate, seed));
    for (size_t n = 0; n < mic.size(); ++n)
        mic[n] += heard[n];
}

// Adds white noise `db` below the mic's own level.
inline void add_noise(std::vector<double>& mic, double db, std::uint32_t seed) {
    const double level = std::sqrt(3.0 * power(mic) * std::pow(10.0, db / 10.0));
    Noise noise(seed);
    for (double& v : mic)
        v += level * noise.next();
}

// The mics of a drum kit in an ordinary room (RT60 `rt60`, the overheads' tail `drr_db` below
// their direct sound): the overheads 1.1–1.6 m above the kit, the kick mic 12 cm into the drum,
// the snare mic 5 cm above its head, the room mic `room_metres` away.
struct DrumKit {
    std::vector<double> overhead_left, overhead_right, kick, snare, room;
};

inline DrumKit drum_kit(double rate, std::int64_t frames, std::uint32_t seed, double rt60,
                        double drr_db, double room_metres = 10.5) {
    const DrumParts parts = drum_parts(rate, frames, seed);
    const std::vector<double>* sources[4] = {&parts.kick, &parts.snare, &parts.hat, &parts.toms};
    DrumKit kit;
    std::vector<double>* mics[5] = {&kit.overhead_left, &kit.overhead_right, &kit.kick, &kit.snare,
                                    &kit.room};
    // Distances in metres, [mic][source]: kick, snare, hi-hat, toms.
    const double distances[5][4] = {
        {1.55, 1.05, 1.2, 1.3},
        {1.6, 1.3, 1.5, 1.1},
        {0.12, 0.75, 1.0, 0.8},
        {0.7, 0.05, 0.45, 0.6},
        {room_metres, room_metres + 0.3, room_metres + 0.2, room_metres + 0.1}};
    for (int m = 0; m < 5; ++m) {
        mics[m]->assign(static_cast<size_t>(frames), 0.0);
        for (int s = 0; s < 4; ++s) {
            RoomPath path;
            path.distance = distances[m][s];
            path.rt60 = rt60;
            // Close mics hear their own drum nearly dry; the others as the room returns them.
            const bool own = (m == 2 && s == 0) || (m == 3 && s == 1);
            path.drr_db = own ? 20.0 : m == 4 ? -3.0 : drr_db - 20.0 * std::log10(distances[m][s]);
            path.reflections_db = own ? -12.0 : -6.0;
            hear(*mics[m], *sources[s], path, rate,
                 seed * 131u + static_cast<std::uint32_t>(m * 7 + s));
        }
        add_noise(*mics[m], -55.0, seed + 40u + static_cast<std::uint32_t>(m));
    }
    causal_high_pass(kit.overhead_left, 60.0, rate);
    causal_high_pass(kit.overhead_right, 60.0, rate);
    causal_high_pass(kit.snare, 80.0, rate);
    // Each mic's gain set as an engineer sets it: every track at the same level.
    for (auto* mic : mics) {
        const double gain = 0.1 / std::sqrt(power(*mic));
        for (double& v : *mic)
            v *= gain;
    }
    return kit;
}

// A bass DI and its amp as a mic hears it: overdriven, high-passed at 45 Hz, low-passed at 2.2
// and 3.5 kHz, `late_ms` later, inverted when `invert`.
inline void bass_pair(double rate, std::int64_t frames, std::uint32_t seed, double late_ms,
                      bool invert, std::vector<double>& di, std::vector<double>& amp) {
    const std::int64_t margin = static_cast<std::int64_t>(0.05 * rate);
    const std::vector<double> played = bass_di(rate, frames + margin, seed);
    di.assign(played.begin() + margin, played.end());
    amp.assign(static_cast<size_t>(frames), 0.0);
    std::vector<double> response(static_cast<size_t>(margin + 40), 0.0);
    add_impulse(response, late_ms * 0.001 * rate, invert ? -1.0 : 1.0);
    std::vector<double> driven(played);
    for (double& v : driven)
        v = std::tanh(4.0 * v) / 2.0;
    causal_high_pass(driven, 45.0, rate);
    causal_low_pass(driven, 2200.0, rate);
    causal_low_pass(driven, 3500.0, rate);
    driven = convolve(driven, response);
    std::copy(driven.begin() + margin, driven.end(), amp.begin());
    add_noise(amp, -60.0, seed + 3u);
    add_noise(di, -70.0, seed + 4u);
    const double gain = std::sqrt(power(di) / power(amp));
    for (double& v : amp)
        v *= gain;
}

// The brute-force truth for a pair: both band-limited to low … high Hz, the lag (frames, > 0:
// the track later) and sign that make reference + sign × track loudest, within ±reach frames.
struct BandSum {
    int best_lag = 0;
    bool best_inverted = false;
    int reach = 0;
    std::vector<double> plain; // the correlation in the band at lag −reach … reach
    double energies = 0.0;     // the reference's and the track's energy in the band
    // How much quieter, dB, the sum is at `lag` with `invert` than at the best setting.
    double loss_db(int lag, bool invert) const;
};

inline double BandSum::loss_db(int lag, bool invert) const {
    if (lag < -reach || lag > reach)
        return HUGE_VAL;
    const double c = plain[static_cast<size_t>(lag + reach)];
    const double at = energies + 2.0 * (invert ? -c : c);
    const double best = energies + 2.0 * std::fabs(plain[static_cast<size_t>(best_lag + reach)]);
    return 10.0 * std::log10(best / std::max(at, 1e-300));
}

inline BandSum band_sum(const std::vector<double>& reference, const std::vector<double>& track,
                        double rate, double low, double high, int reach) {
    Eigen::FFT<double> fft;
    std::vector<std::complex<double>> sa, sb;
    size_t size = 0;
    padded_spectra(fft, reference, track, sa, sb, size);
    std::vector<double> a(size);
    BandSum out;
    out.reach = reach;
    double energies = 0.0;
    for (size_t k = 0; k < sa.size(); ++k) {
        const double hz = static_cast<double>(k) * rate / static_cast<double>(size);
        if (hz < low || hz > high) {
            sa[k] = sb[k] = 0.0;
        } else {
            const double both = k == 0 || k + 1 == sa.size() ? 1.0 : 2.0;
            energies += both * (std::norm(sa[k]) + std::norm(sb[k])) / static_cast<double>(size);
        }
        sa[k] = std::conj(sa[k]) * sb[k];
    }
    fft.inv(a, sa);
    out.energies = energies;
    out.plain.resize(static_cast<size_t>(2 * reach + 1));
    double best = -1.0;
    for (int lag = -reach; lag <= reach; ++lag) {
        // a[lag mod size] = Σ reference[n] × track[n + lag].
        const double c =
            a[static_cast<size_t>((lag + static_cast<long>(size)) % static_cast<long>(size))];
        out.plain[static_cast<size_t>(lag + reach)] = c;
        if (std::fabs(c) > best) {
            best = std::fabs(c);
            out.best_lag = lag;
            out.best_inverted = c < 0.0;
        }
    }
    return out;
}

} // namespace tovrin::testing
