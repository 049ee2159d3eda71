// Whether a file holds any sound where align measures it: a track or reference without a
// sample above the threshold gets the verdict silent instead of a measurement.
#pragma once

#include "audio/audio_file.h"

#include <cstdint>
#include <string>

namespace tovrin_host {

// The level below which a recording counts as silent: −80 dBFS, peak.
constexpr double kSilenceThresholdDb = -80.0;

// True when no sample of `channel` (1-based; 0: any channel) from frame `from` to `to`
// (exclusive; < 0: the end) reaches kSilenceThresholdDb. Reads from the reader's current
// position, which must be its start, and stops at the first sample that does.
bool is_silent(AudioReader& reader, int channel, std::int64_t from, std::int64_t to);

// "is silent: nothing above -80 dBFS" or "holds no audio", for a message after the file's name.
std::string silence_text(const AudioReader& reader);

} // namespace tovrin_host
