// Generalised cross-correlation between a reference and a track, accumulated block by block so
// that long recordings take bounded memory.
//
// Thread contract: an engine is not thread-safe; separate engines may run on separate threads.
// It allocates only while constructed and in prepare(); transform, add, correlation and peak
// reuse its buffers and throw nothing.
//
// Lag convention: a positive lag means the track carries the sound later than the reference
// (track[n] ≈ reference[n − lag]). The cross-power spectrum of every block is summed; a phase
// transform with a floor is applied once to the sum: each frequency with common energy is
// weighted to unit magnitude, so that the coherent part of the two signals dominates however
// their spectra are coloured, while frequencies far below the common sound's level (a band one
// of them lacks, where only noise or leakage of the block edges is left) weigh next to nothing.
// Polarity comes from the plain, energy-weighted correlation at the found lag: the sign that
// makes the aligned sum louder.
//
// The transform engine is separate from what each track accumulates, so that one reference
// block's spectrum serves every track and one engine per thread serves many tracks.
#pragma once

#include <complex>
#include <memory>
#include <vector>

namespace tovrin_align {

struct GccPhatPeak {
    bool found = false;      // false when either signal had no energy in what was added
    int lag = 0;             // frames, the strongest lag within ±max_lag
    double fine_lag = 0.0;   // frames, interpolated around the peak (information only)
    double value = 0.0;      // the weighted correlation at lag (magnitude)
    bool inverted = false;   // the plain correlation at lag is negative
    double confidence = 0.0; // value over the strongest lag away from the peak, ≥ 1
    bool at_edge = false;    // the peak lies within its guard of ±max_lag: it may lie beyond
};

class GccPhat {
public:
    // Lags −max_lag … max_lag (max_lag ≥ 1) are searched; a peak is told apart from its own
    // skirt by keeping at least guard frames (≥ 1) on either side out of the runner-up search,
    // more when the common sound is band-limited and the peak wide. Plans the transforms and
    // runs each once, so that none of them allocates later.
    GccPhat(int max_lag, int guard);
    ~GccPhat();
    GccPhat(const GccPhat&) = delete;
    GccPhat& operator=(const GccPhat&) = delete;

    int max_lag() const { return max_lag_; }
    // Reference frames taken by one add().
    int block_frames() const { return block_; }

    // One reference block transformed, for every track measured against it.
    struct ReferenceBlock {
        std::vector<std::complex<double>> spectrum;
        double energy = 0.0;
    };
    // What one track has accumulated; small (one spectrum), one per track.
    struct Sum {
        std::vector<std::complex<double>> cross;
        double reference_energy = 0.0, track_energy = 0.0;
    };
    // Sizes a block or a sum for this engine (allocates); a sum starts empty.
    void prepare(ReferenceBlock& block) const;
    void prepare(Sum& sum) const;
    // Empties a prepared sum, allocating nothing.
    static void clear(Sum& sum);

    // reference: block_frames() samples; `block` prepared.
    void transform(const double* reference, ReferenceBlock& block);
    // track: block_frames() + 2 × max_lag() samples that start max_lag() frames before the
    // reference block (zeros where the recording has none); `sum` prepared.
    void add(const ReferenceBlock& reference, const double* track, Sum& sum);

    // The weighted correlation at every lag from −max_lag to max_lag (2 × max_lag + 1
    // values, valid until the next call); all zeros when nothing with energy was added.
    const std::vector<double>& correlation(const Sum& sum);
    GccPhatPeak peak(const Sum& sum);

private:
    // The factor each bin of the summed cross-spectrum is weighted by, into factor_.
    void weigh(const Sum& sum);

    struct Transform; // the FFT, kept out of this header
    std::unique_ptr<Transform> fft_;
    int max_lag_;
    int guard_;
    int block_;
    int size_; // FFT length: block_ + 2 × max_lag_
    std::vector<double> time_;
    std::vector<std::complex<double>> track_spectrum_;
    std::vector<double> factor_;
    std::vector<std::complex<double>> weighted_;
    std::vector<double> circular_;
    std::vector<double> lags_;
};

} // namespace tovrin_align
