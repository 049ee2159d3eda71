// Tovrin's settings for a time shift: how far the plug-in can move a track, and the Offset,
// Fine Offset and Gain texts that move it by an exact number of frames. Computed with the
// effect's own description and text conversion, so the answers are the plug-in's.
//
// Thread contract: every function may run on any thread at once. tovrin_reach and
// tovrin_shift_of allocate nothing; the functions that take or return texts allocate them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tovrin_align {

// The shifts, in frames after latency compensation, that Tovrin reaches at a sample rate:
// earliest ≤ 0 (the track played ahead) … latest ≥ 0 (played behind).
struct TovrinReach {
    std::int64_t earliest = 0;
    std::int64_t latest = 0;
};
TovrinReach tovrin_reach(double sample_rate);

// The shift in frames that Offset and Fine Offset typed as these texts (milliseconds) give at
// this rate; absent when a text holds no number.
std::optional<std::int64_t> tovrin_shift(double sample_rate, const std::string& offset_text,
                                         const std::string& fine_text);

struct TovrinSettings {
    std::string offset; // milliseconds, whole tenths, within ±10
    std::string fine;   // milliseconds, the rest, within ±1
    std::string gain;   // "1" or "-1"
};

// Texts that shift by exactly `shift` frames (the sum of Offset and Fine lands on that whole
// frame), with Gain −1 when invert. Absent when the shift is beyond the reach.
std::optional<TovrinSettings> tovrin_settings(double sample_rate, std::int64_t shift, bool invert);

// The shift in frames that normalized Offset and Fine Offset values give at this rate, with
// Bypass off, as the processor computes it.
std::int64_t tovrin_shift_of(double sample_rate, double offset_normalized, double fine_normalized);

} // namespace tovrin_align
