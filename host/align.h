// `align`: measures how much later (or earlier) a track carries the same sound as a reference
// recording, within Tovrin's reach, and gives the Tovrin settings on the track's channel that
// line it up; optionally saves them as a preset or renders the track through the plug-in.
#pragma once

#include "audio_file.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace tovrin_host {

// The longest search either way that align accepts, milliseconds: its memory grows with it.
constexpr double kLongestSearchMs = 2000.0;

struct AlignOptions {
    std::string reference;
    std::string track;
    double from = 0.0;         // seconds into both files
    std::optional<double> to;  // seconds; absent: the end of the shorter file
    int channel = 0;           // 1-based channel of both files; 0: the mix of all
    double max_lag_ms = 100.0; // lags searched either way, milliseconds
    std::string save_preset;   // .vstpreset to write; empty: none
    std::string render_output; // audio file of the aligned track; empty: none
    std::string bundle;        // for the preset and the render; empty: ours, found
    bool progress = false;     // draw a progress bar on stderr
};

// How sure the measurement is, from the ratio of the correlation peak to the strongest other
// lag: clear ≥ 4, weak ≥ 2, none below (no common sound).
enum class Confidence { none, weak, clear };
Confidence confidence_for(double ratio);
const char* confidence_word(Confidence confidence);

struct Alignment {
    double sample_rate = 0.0;
    std::int64_t lag = 0;  // frames; > 0: TRACK carries the sound later than REFERENCE
    double fine_lag = 0.0; // frames, sub-sample estimate (information only)
    bool inverted = false; // TRACK's polarity is opposite to REFERENCE's
    double ratio = 0.0;    // peak over the strongest other lag
    Confidence confidence = Confidence::none;
};

// Measures from the readers' current positions (both at their start). Names in messages come
// from options.reference and options.track. False with a one-line error for different sample
// rates, a missing channel, a range outside the files, silence or no common sound, or a lag
// beyond Tovrin's reach.
bool measure_alignment(AudioReader& reference, AudioReader& track, const AlignOptions& options,
                       Alignment& result, std::string& error);

// The whole command: measure, print the result and the settings to out, then save the preset
// and render as asked. False with a one-line error.
bool run_align(const AlignOptions& options, std::ostream& out, std::string& error);

} // namespace tovrin_host
