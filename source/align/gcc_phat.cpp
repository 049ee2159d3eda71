#include "align/gcc_phat.h"

#include <unsupported/Eigen/FFT>

#include <algorithm>
#include <cmath>

namespace tovrin_align {

namespace {
// FFT length: at least this many, so that the spectrum resolves room-length responses, and at
// least four times the largest lag. A block of reference frames and the track around it, the
// largest lag either side, fill it exactly (overlap-save): no lag wraps around, and at least
// half of every transform is new reference.
constexpr int kMinimumSize = 32768;
constexpr double kPi = 3.14159265358979323846;
// Bins this far below the strongest carry no usable phase at all and are dropped.
constexpr double kFloor = 1e-12;
// The phase transform's floor, relative to the common sound's level: bins above it count the
// same whatever their colour, bins below it count as much as their share of the energy, so that
// a band one recording lacks (where only its noise, or the leakage of a block's edges, is left)
// weighs next to nothing. Chosen by measurement on the alignment tests' table of recordings:
// from 1e-4 to 2e-3 every filtered copy stays clear and every unrelated pair none.
constexpr double kRelativeFloor = 3e-4;
// Bins over which the level is averaged: about ±100 Hz at 48 kHz.
constexpr size_t kSmoothing = 64;

int size_for(int max_lag) {
    int size = kMinimumSize;
    while (size < 4 * max_lag)
        size *= 2;
    return size;
}
} // namespace

struct GccPhat::Transform {
    Eigen::FFT<double> fft;
    Transform() { fft.SetFlag(Eigen::FFT<double>::HalfSpectrum); }
};

GccPhat::GccPhat(int max_lag, int guard)
    : fft_(std::make_unique<Transform>()), max_lag_(std::max(max_lag, 1)),
      guard_(std::max(guard, 1)), block_(size_for(max_lag_) - 2 * max_lag_),
      size_(size_for(max_lag_)), time_(static_cast<size_t>(size_)),
      track_spectrum_(static_cast<size_t>(size_ / 2 + 1)), factor_(track_spectrum_.size()),
      weighted_(track_spectrum_.size()), circular_(static_cast<size_t>(size_)),
      lags_(2 * static_cast<size_t>(max_lag_) + 1) {
    // The transforms plan themselves and size their scratch on first use: here, once.
    fft_->fft.fwd(track_spectrum_.data(), time_.data(), size_);
    fft_->fft.inv(circular_.data(), track_spectrum_.data(), size_);
}

GccPhat::~GccPhat() = default;

void GccPhat::prepare(ReferenceBlock& block) const {
    block.spectrum.assign(track_spectrum_.size(), {});
    block.energy = 0.0;
}

void GccPhat::prepare(Sum& sum) const {
    sum.cross.assign(track_spectrum_.size(), {});
    sum.reference_energy = sum.track_energy = 0.0;
}

void GccPhat::clear(Sum& sum) {
    std::fill(sum.cross.begin(), sum.cross.end(), std::complex<double>());
    sum.reference_energy = sum.track_energy = 0.0;
}

void GccPhat::transform(const double* reference, ReferenceBlock& block) {
    std::fill(time_.begin(), time_.end(), 0.0);
    std::copy(reference, reference + block_, time_.begin());
    block.energy = 0.0;
    for (int i = 0; i < block_; ++i)
        block.energy += reference[i] * reference[i];
    fft_->fft.fwd(block.spectrum.data(), time_.data(), size_);
}

void GccPhat::add(const ReferenceBlock& reference, const double* track, Sum& sum) {
    const size_t track_frames = static_cast<size_t>(block_) + 2 * static_cast<size_t>(max_lag_);
    std::fill(time_.begin() + static_cast<long>(track_frames), time_.end(), 0.0);
    std::copy(track, track + track_frames, time_.begin());
    for (size_t i = 0; i < track_frames; ++i)
        sum.track_energy += track[i] * track[i];
    fft_->fft.fwd(track_spectrum_.data(), time_.data(), size_);
    sum.reference_energy += reference.energy;
    for (size_t k = 0; k < sum.cross.size(); ++k)
        sum.cross[k] += std::conj(reference.spectrum[k]) * track_spectrum_[k];
}

void GccPhat::weigh(const Sum& sum) {
    const auto& cross = sum.cross;
    std::vector<double>& factor = factor_;
    std::fill(factor.begin(), factor.end(), 0.0);
    double strongest = 0.0;
    for (const auto& s : cross)
        strongest = std::max(strongest, std::abs(s));
    const double floor = strongest * kFloor;
    // The level of the common sound, smoothed across frequencies so that a single strong
    // partial does not set it.
    double level = 0.0, window = 0.0;
    for (size_t k = 0; k < cross.size(); ++k) {
        window += std::abs(cross[k]);
        if (k >= 2 * kSmoothing)
            window -= std::abs(cross[k - 2 * kSmoothing]);
        level = std::max(level, window / (2 * kSmoothing));
    }
    const double relative = level * kRelativeFloor;
    // The constant and Nyquist bins say nothing about a delay and are left out.
    for (size_t k = 1; k + 1 < cross.size(); ++k) {
        const double magnitude = std::abs(cross[k]);
        if (magnitude > floor)
            factor[k] = 1.0 / std::max(magnitude, relative);
    }
}

const std::vector<double>& GccPhat::correlation(const Sum& sum) {
    if (!(sum.reference_energy > 0.0) || !(sum.track_energy > 0.0)) {
        std::fill(lags_.begin(), lags_.end(), 0.0);
        return lags_;
    }
    weigh(sum);
    for (size_t k = 0; k < weighted_.size(); ++k)
        weighted_[k] = sum.cross[k] * factor_[k];
    fft_->fft.inv(circular_.data(), weighted_.data(), size_);
    // circular[k] pairs reference frame n with track frame n + k − max_lag.
    std::copy_n(circular_.begin(), lags_.size(), lags_.begin());
    return lags_;
}

GccPhatPeak GccPhat::peak(const Sum& sum) {
    GccPhatPeak result;
    if (!(sum.reference_energy > 0.0) || !(sum.track_energy > 0.0))
        return result;
    const std::vector<double>& r = correlation(sum); // weighs the bins into factor_
    const auto& cross = sum.cross;
    const int count = static_cast<int>(r.size());
    int best = 0;
    for (int k = 1; k < count; ++k)
        if (std::fabs(r[static_cast<size_t>(k)]) > std::fabs(r[static_cast<size_t>(best)]))
            best = k;
    const double value = r[static_cast<size_t>(best)];

    // The peak's width follows the bandwidth of the weighted common sound: a low-passed pair
    // correlates as a wide main lobe with side lobes. The guard spans the main lobe and its
    // first side lobes: one period of the weighted spectrum's RMS frequency.
    const std::vector<double>& factor = factor_;
    double moment0 = 0.0, moment2 = 0.0;
    for (size_t k = 1; k + 1 < cross.size(); ++k) {
        const double weight = std::abs(cross[k]) * factor[k]; // 1 above the floor
        moment0 += weight;
        moment2 += weight * static_cast<double>(k) * static_cast<double>(k);
    }
    int guard = guard_;
    if (moment2 > 0.0)
        guard = std::max(guard, static_cast<int>(std::ceil(size_ / std::sqrt(moment2 / moment0))));
    guard = std::min(guard, std::max(1, max_lag_ / 2));

    double runner_up = 0.0;
    for (int k = 0; k < count; ++k)
        if (std::abs(k - best) > guard)
            runner_up = std::max(runner_up, std::fabs(r[static_cast<size_t>(k)]));
    result.found = value != 0.0;
    result.lag = best - max_lag_;
    result.value = std::fabs(value);
    result.confidence = runner_up > 0.0 ? std::fabs(value) / runner_up : HUGE_VAL;
    result.at_edge = best <= guard || best >= count - 1 - guard;

    // The plain correlation at the lag: the inverse transform of the unweighted sum at one
    // point, without the constant bin (an offset is no sound).
    double plain = 0.0;
    for (size_t k = 1; k + 1 < cross.size(); ++k) {
        const long long turn = static_cast<long long>(k) * best % size_;
        const double angle = 2.0 * kPi * static_cast<double>(turn) / size_;
        plain += cross[k].real() * std::cos(angle) - cross[k].imag() * std::sin(angle);
    }
    result.inverted = plain < 0.0;

    result.fine_lag = result.lag;
    if (best > 0 && best + 1 < count) {
        // A parabola through the peak and its neighbours, on the peak's side of zero.
        const double sign = value < 0.0 ? -1.0 : 1.0;
        const double left = sign * r[static_cast<size_t>(best - 1)];
        const double centre = sign * value;
        const double right = sign * r[static_cast<size_t>(best + 1)];
        const double curvature = left - 2.0 * centre + right;
        if (curvature < 0.0)
            result.fine_lag += std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5);
    }
    return result;
}

} // namespace tovrin_align
