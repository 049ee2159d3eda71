// Locale-independent conversion between doubles and decimal text, for parameter texts.
// Safe to call from any thread; the process locale plays no part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fxparams {

// Fixed-point text with exactly `decimals` digits after a point, correctly rounded from the
// exact value of the double; no plus sign, no exponent, no grouping; "-0.0" keeps its sign.
std::string format_fixed(double value, int decimals);

// Reads the longest numeric prefix as the C library's strtod does in the "C" locale: leading
// white space skipped, optional sign, decimal or hexadecimal digits, exponent, "inf", "nan";
// anything after the number is ignored. Absent when there is no numeric prefix or the number
// overflows a double; a number too small for a double reads as zero of its sign.
std::optional<double> parse_number(std::string_view text);

} // namespace fxparams
