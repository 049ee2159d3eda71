// Text conversion at the VST 3 boundary: the SDK's strings are UTF-16, the host's are UTF-8.
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <string>

namespace tovrin_host {

// Reads at most max_units code units, stopping at a terminating zero. Unpaired surrogates
// become U+FFFD.
std::string utf16_to_utf8(const Steinberg::char16* text, size_t max_units);

// Converts into a zero-terminated buffer of capacity units. False (buffer untouched) when the
// text, with its terminator, does not fit or is not valid UTF-8.
bool utf8_to_utf16(const std::string& text, Steinberg::char16* buffer, size_t capacity);

} // namespace tovrin_host
