// `align`: measures how much later (or earlier) one or more tracks carry the same sound as a
// reference recording, and gives the Tovrin settings on each track's channel that line it up;
// optionally saves them as presets or renders the tracks through the plug-in.
#pragma once

#include "align/measurement.h"
#include "audio/audio_file.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tovrin_host {

// The longest search either way that align accepts, milliseconds: its memory grows with it.
constexpr double kLongestSearchMs = tovrin_align::kLongestSearchSeconds * 1000.0;

struct AlignOptions {
    std::string reference;
    std::vector<std::string> tracks;
    double from = 0.0;         // seconds into every file
    std::optional<double> to;  // seconds; absent: the end of the shorter file of each pair
    int channel = 0;           // 1-based channel of every file; 0: the mix of all
    double max_lag_ms = 100.0; // lags searched either way, milliseconds
    std::string save_preset;   // one TRACK: the .vstpreset to write; empty: none
    std::string render_output; // the aligned track's audio file; with table(), a folder
    std::string presets;       // folder for <track's stem>.vstpreset; empty: none
    std::string json;          // file for the report as JSON, "-": out; empty: none
    double temperature = 20.0; // °C, for the path difference at the speed of sound
    std::string bundle;        // for presets and renders; empty: ours, found
    bool progress = false;     // draw a progress bar on stderr

    // One row per track instead of the single track's lines: several tracks, or a report
    // that needs them (--json, --presets).
    bool table() const { return tracks.size() > 1 || !json.empty() || !presets.empty(); }
};

// How sure the measurement is, and its word.
using tovrin_align::Confidence;
const char* confidence_word(Confidence confidence);

struct Alignment {
    double sample_rate = 0.0;
    std::int64_t lag = 0;  // frames; > 0: TRACK carries the sound later than REFERENCE
    double fine_lag = 0.0; // frames, sub-sample estimate (information only)
    bool inverted = false; // TRACK's polarity is opposite to REFERENCE's
    double ratio = 0.0;    // peak over the strongest other lag
    Confidence confidence = Confidence::none;
};

// What became of one track, and its word: aligned (clear or weak), no common sound, a lag
// beyond Tovrin's reach, or an error (a file that cannot be read or measured, a preset or
// render that failed).
using tovrin_align::Verdict;
const char* verdict_word(Verdict verdict);

struct TrackAlignment {
    Alignment alignment; // measured for clear, weak and beyond
    Verdict verdict = Verdict::error;
    std::string message; // one line: why, for none, beyond and error
};

struct NamedTrack {
    AudioReader* reader;
    std::string name; // as messages name it
};

// Measures every track against the reference in one pass from the readers' current positions
// (all at their start): the reference is read and transformed once per block, the tracks are
// read in blocks around it, on every core when there are several tracks. Memory grows with
// the number of tracks and of lags, not with the files' lengths. One result per track, in
// order; a track at another sample rate, without the channel asked for or outside the range
// gets an error of its own. False with a one-line error when the reference itself cannot be
// measured (a rate outside 8 … 768 kHz, no such channel).
bool measure_alignments(AudioReader& reference, const std::string& reference_name,
                        const std::vector<NamedTrack>& tracks, const AlignOptions& options,
                        std::vector<TrackAlignment>& results, std::string& error);

// One track: names in messages come from options.reference and options.tracks[0] (else
// REFERENCE and TRACK). False with the one-line message unless the verdict is clear or weak.
bool measure_alignment(AudioReader& reference, AudioReader& track, const AlignOptions& options,
                       Alignment& result, std::string& error);

// The whole command: measure, print the result (one track) or the table to out, save presets
// and render as asked, write the JSON report. With `--json -` the report goes to out and the
// rest to log. False with a one-line error when something failed or a track was not aligned
// (the others are still written).
bool run_align(const AlignOptions& options, std::ostream& out, std::ostream& log,
               std::string& error);

} // namespace tovrin_host
