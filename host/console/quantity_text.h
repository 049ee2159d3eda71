// Numbers as a user types them on the command line: a plain decimal number, optionally
// followed by its unit ("3.3", "-0.5", "3.3 ms", "1s"). One rule for every value the tool
// reads, whatever the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovrin_host {

// The number of `text` when the whole text is an optional sign, decimal digits with at most one
// point (at least one digit), and then nothing or exactly `unit`, with blanks allowed around
// the number and before the unit. Absent for everything else: another unit, an exponent,
// hexadecimal, "inf", "nan", a comma as separator, digit grouping, a second point, or a number
// beyond a double.
std::optional<double> read_quantity(std::string_view text, std::string_view unit = {});

// The shortest decimal text that reads back as exactly `value` ("3.3", "-10", "0.0208333"),
// with a point whatever the locale; "-0" is written "0".
std::string quantity_text(double value);

} // namespace tovrin_host
