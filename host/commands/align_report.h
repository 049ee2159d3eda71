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
};

// The path difference a lag means at the speed of sound in air at `celsius`, in centimetres.
double path_difference_cm(double lag_frames, double sample_rate, double celsius);

// One row per track, in order: file, lag in samples and ms, path difference, polarity,
// confidence and its word (the verdict), the settings (or why there are none).
void print_table(const std::vector<TrackReport>& tracks, double celsius, std::ostream& out);

// {"reference": path, "rate": Hz, "tracks": [{"file", "lag_samples", "lag_ms", "subsample",
// "distance_cm", "polarity", "confidence", "verdict", "message", "settings", "preset",
// "render"}, ...]}; values not measured are null.
void write_json(const std::string& reference, double sample_rate,
                const std::vector<TrackReport>& tracks, double celsius, std::ostream& out);

} // namespace tovrin_host
