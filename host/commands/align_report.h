// What `align` reports for several tracks: a table for people and a JSON document for scripts.
#pragma once

#include "align/tovrin_settings.h"
#include "commands/align.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tovrin_host {

struct TrackReport {
    std::string file; // as given on the command line
    TrackAlignment result;
    std::optional<tovrin_align::TovrinSettings> settings; // for clear and weak
    std::string preset, render;                           // the files written; empty: none
    std::string output_error; // why a preset or render asked for was not written
};

// The track's polarity against the reference's, in one word: "same" or "inverted".
const char* polarity_word(const Alignment& alignment);

// One line of advice for a track not aligned (none, beyond, silent); empty for the others.
const char* verdict_advice(Verdict verdict);

// Why a track was not aligned, with the advice after it.
std::string report_message(const TrackReport& track);

// The path difference a lag means at the speed of sound in air at `celsius`, in centimetres.
double path_difference_cm(double lag_frames, double sample_rate, double celsius);

// One row per track, in order: file, lag in samples and ms, path difference, polarity,
// confidence and its word (the verdict), the settings (or why there are none, and the advice),
// then why an output was not written.
void print_table(const std::vector<TrackReport>& tracks, double celsius, std::ostream& out);

// The JSON report's layout version: raised whenever a field changes its meaning or goes.
constexpr int kAlignSchema = 1;

// {"schema": kAlignSchema, "reference": path, "rate": Hz, "tracks": [{"file", "lag_samples",
// "lag_ms", "subsample", "distance_cm", "polarity" ("same" or "inverted"),
// "polarity_margin_db" (the chosen sign's aligned sum over the other's, dB, in the band that
// decides the polarity), "confidence" (the correlation peak over the strongest other lag),
// "verdict", "message", "advice", "settings", "preset", "render"}, ...]}; values not measured
// are null. The message says why a track was not aligned, or why its output was not written.
void write_json(const std::string& reference, double sample_rate,
                const std::vector<TrackReport>& tracks, double celsius, std::ostream& out);

} // namespace tovrin_host
