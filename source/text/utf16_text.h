// Text at the VST 3 boundary: UTF-8 inside the plug-in, the SDK's zero-terminated UTF-16
// strings outside. Both directions fail on malformed input instead of guessing.
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tovrin {

// Writes `text` as UTF-16 with a terminating zero into `dest` of `capacity` units. False, with
// `dest` untouched, when `text` is not valid UTF-8 or needs `capacity` units or more.
bool toUtf16(const std::string& text, Steinberg::char16* dest, std::size_t capacity);

// What reading UTF-16 does with a surrogate that has no partner.
enum class UnpairedSurrogate { reject, replace };

// Reads `text` up to its terminating zero, or `maxUnits` units when none comes first, as
// UTF-8. Absent for a null pointer; an unpaired surrogate makes it absent too, or becomes
// U+FFFD with `replace` (for showing another component's texts).
std::optional<std::string> fromUtf16(const Steinberg::char16* text, std::size_t maxUnits,
                                     UnpairedSurrogate unpaired = UnpairedSurrogate::reject);

} // namespace tovrin
