// The component state: every parameter's normalized value, as the host stores it with a
// project or preset. Little-endian unsigned 32-bit words: the version 2, then (parameter ID,
// value × 4294967295) pairs. Shared by the processor and the controller; main thread only.
#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <vector>

namespace tovrin {

inline constexpr std::uint32_t parameter_state_version = 2;

// The 32-bit word for a normalized value: limited to 0 … 1 (not-a-number as 1), then scaled
// and truncated.
std::uint32_t encode_normalized(double value);
// The normalized value of a 32-bit word, limited to 0 … 1.
double decode_normalized(std::uint32_t word);

// Writes the version and one pair per element, in ID order. Stream errors are not reported.
void write_parameter_state(Steinberg::IBStream* stream, const std::vector<double>& normalized);

// Reads pairs into `normalized`, writing only the IDs named that are below its size; a later pair
// for an ID overrides an earlier one, and data after the last complete pair is ignored. Returns
// false, with `normalized` untouched, when there is no stream, fewer than 4 bytes, or a version
// other than 2.
bool read_parameter_state(Steinberg::IBStream* stream, std::vector<double>& normalized);

} // namespace tovrin
