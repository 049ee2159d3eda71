// The shift a listener hears after the host's latency compensation, in whole frames, as the
// processor computes it: the frames the delay line delays by (11 ms + Offset + Fine Offset,
// limited to the line's length, each time turned into frames by the whole-frame rule) minus
// the frames of the reported latency. Positive: later. No allocation; any thread.
#pragma once

#include <cstdint>

namespace fxparams {

// `normalized` holds one value per parameter in ID order (bypass first), each in 0 … 1;
// `sample_rate` in Hz (> 0).
std::int64_t combined_shift_frames(double sample_rate, const double* normalized);

} // namespace fxparams
