// What the editor's value readout says about a parameter, one or two lines of UTF-8:
//   Offset, Fine Offset: "+3.30 ms" and, with the sample rate known, "shift 158 smp", the
//     shift of all the settings together as the processor applies it;
//   Gain: "−0.50 (inverted)", "+1.00 (normal)", "0.00 (silent)";
//   Bypass: "Bypass on" or "Bypass off".
// Times carry as many decimals as tell one sample from the next at the rate (their step at most
// half a sample: 2 at 44.1 and 48 kHz, 3 from 88.2 kHz), 3 when the rate is unknown. Negative
// numbers take the minus sign U+2212. No allocation beyond the strings; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tovrin {

// `normalized` holds one value per parameter in ID order (bypass first); `sampleRate` in Hz,
// 0 when unknown. Empty for an ID without a readout.
std::vector<std::string> readoutText(std::size_t id, const double* normalized, double sampleRate);

// The decimals of a time in ms at `sampleRate` (0: unknown).
int readoutDecimals(double sampleRate);

} // namespace tovrin
