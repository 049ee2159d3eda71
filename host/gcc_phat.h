// Generalised cross-correlation with phase transform (GCC-PHAT) between a reference and a
// track, accumulated block by block so that long recordings take bounded memory.
//
// Lag convention: a positive lag means the track carries the sound later than the reference
// (track[n] ≈ reference[n − lag]). The cross-power spectrum of every block is summed; the
// phase transform (each frequency weighted to unit magnitude) is applied once to the sum, so
// that the coherent part of the two signals dominates however their spectra are coloured.
// Not thread-safe; allocates only in the constructor.
#pragma once

#include <complex>
#include <memory>
#include <vector>

namespace tovrin_host {

struct GccPhatPeak {
    bool found = false;      // false when either signal had no energy in what was added
    int lag = 0;             // frames, the strongest lag within ±max_lag
    double fine_lag = 0.0;   // frames, interpolated around the peak (information only)
    double value = 0.0;      // the weighted correlation at lag, signed: < 0 means inverted
    double confidence = 0.0; // |value| over the strongest lag away from the peak, ≥ 1
};

class GccPhat {
public:
    // Lags −max_lag … max_lag (max_lag ≥ 1) are searched; a peak is told apart from its own
    // skirt by keeping guard frames (≥ 1) on either side out of the runner-up search.
    GccPhat(int max_lag, int guard);
    ~GccPhat();
    GccPhat(const GccPhat&) = delete;
    GccPhat& operator=(const GccPhat&) = delete;

    int max_lag() const { return max_lag_; }
    // Reference frames taken by one add().
    int block_frames() const { return block_; }

    // reference: block_frames() samples; track: block_frames() + 2 × max_lag() samples that
    // start max_lag() frames before the reference block (zeros where the recording has none).
    void add(const double* reference, const double* track);

    // The weighted correlation at every lag from −max_lag to max_lag (2 × max_lag + 1
    // values); all zeros when nothing with energy was added.
    std::vector<double> correlation() const;
    GccPhatPeak peak() const;

private:
    struct Transform; // the FFT, kept out of this header
    std::unique_ptr<Transform> fft_;
    int max_lag_;
    int guard_;
    int block_;
    int size_; // FFT length: 2 × block_
    std::vector<double> time_;
    std::vector<std::complex<double>> reference_spectrum_, track_spectrum_, sum_;
    double reference_energy_ = 0.0, track_energy_ = 0.0;
};

} // namespace tovrin_host
