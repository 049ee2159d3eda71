#include "gcc_phat.h"

#include <unsupported/Eigen/FFT>

#include <algorithm>
#include <cmath>

namespace tovrin_host {

namespace {
// Reference frames per block: at least this many, so that the spectrum resolves room-length
// responses, and at least twice the largest lag, so that no lag wraps around.
constexpr int kMinimumBlock = 16384;

int block_for(int max_lag) {
    int block = kMinimumBlock;
    while (block < 2 * max_lag)
        block *= 2;
    return block;
}
} // namespace

struct GccPhat::Transform {
    Eigen::FFT<double> fft;
    Transform() { fft.SetFlag(Eigen::FFT<double>::HalfSpectrum); }
};

GccPhat::GccPhat(int max_lag, int guard)
    : fft_(std::make_unique<Transform>()), max_lag_(std::max(max_lag, 1)),
      guard_(std::max(guard, 1)), block_(block_for(max_lag_)), size_(2 * block_),
      time_(static_cast<size_t>(size_)), reference_spectrum_(static_cast<size_t>(block_ + 1)),
      track_spectrum_(static_cast<size_t>(block_ + 1)), sum_(static_cast<size_t>(block_ + 1)) {}

GccPhat::~GccPhat() = default;

void GccPhat::add(const double* reference, const double* track) {
    const size_t block = static_cast<size_t>(block_);
    const size_t track_frames = block + 2 * static_cast<size_t>(max_lag_);
    std::fill(time_.begin(), time_.end(), 0.0);
    std::copy(reference, reference + block, time_.begin());
    for (size_t i = 0; i < block; ++i)
        reference_energy_ += reference[i] * reference[i];
    fft_->fft.fwd(reference_spectrum_.data(), time_.data(), size_);

    std::copy(track, track + track_frames, time_.begin());
    for (size_t i = 0; i < track_frames; ++i)
        track_energy_ += track[i] * track[i];
    fft_->fft.fwd(track_spectrum_.data(), time_.data(), size_);

    for (size_t k = 0; k < sum_.size(); ++k)
        sum_[k] += std::conj(reference_spectrum_[k]) * track_spectrum_[k];
}

std::vector<double> GccPhat::correlation() const {
    const size_t lags = 2 * static_cast<size_t>(max_lag_) + 1;
    if (!(reference_energy_ > 0.0) || !(track_energy_ > 0.0))
        return std::vector<double>(lags, 0.0);
    // Phase transform. Bins far below the strongest carry no usable phase and are dropped, as
    // are the constant and Nyquist bins, which say nothing about a delay.
    double strongest = 0.0;
    for (const auto& s : sum_)
        strongest = std::max(strongest, std::abs(s));
    const double floor = strongest * 1e-12;
    std::vector<std::complex<double>> weighted(sum_.size());
    for (size_t k = 1; k + 1 < sum_.size(); ++k) {
        const double magnitude = std::abs(sum_[k]);
        if (magnitude > floor)
            weighted[k] = sum_[k] / magnitude;
    }
    std::vector<double> circular(static_cast<size_t>(size_));
    fft_->fft.inv(circular.data(), weighted.data(), size_);
    // circular[k] pairs reference frame n with track frame n + k − max_lag.
    return std::vector<double>(circular.begin(), circular.begin() + static_cast<long>(lags));
}

GccPhatPeak GccPhat::peak() const {
    GccPhatPeak result;
    if (!(reference_energy_ > 0.0) || !(track_energy_ > 0.0))
        return result;
    const std::vector<double> r = correlation();
    const int count = static_cast<int>(r.size());
    int best = 0;
    for (int k = 1; k < count; ++k)
        if (std::fabs(r[static_cast<size_t>(k)]) > std::fabs(r[static_cast<size_t>(best)]))
            best = k;
    const double value = r[static_cast<size_t>(best)];
    double runner_up = 0.0;
    for (int k = 0; k < count; ++k)
        if (std::abs(k - best) > guard_)
            runner_up = std::max(runner_up, std::fabs(r[static_cast<size_t>(k)]));
    result.found = value != 0.0;
    result.lag = best - max_lag_;
    result.value = value;
    result.confidence = runner_up > 0.0 ? std::fabs(value) / runner_up : HUGE_VAL;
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

} // namespace tovrin_host
