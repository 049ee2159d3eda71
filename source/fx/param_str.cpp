/*
 * Builds one pair of text converters per parameter as the description runs. Each declaring call
 * appends a display function and a parse function, so the k-th pair serves the k-th declared
 * parameter. Element 0 is the on/off pair the constructor adds. Parsed numbers are mapped back to
 * normalized values and clamped to 0…1.
 */
#include "fx/param_str.h"

#include "fx/number_text.h"

#include <cmath>
#include <utility>

namespace fxparams {

namespace {

// Reads a number and maps it to a normalized value; a not-a-number reading is no value.
template <typename ToNormalized>
std::optional<double> read_normalized(const std::string& text, ToNormalized to_normalized) {
    const std::optional<double> x = parse_number(text);
    // NaN from parsing, or from the mapping below, yields no value rather than a clamped one.
    if (!x || std::isnan(*x)) {
        return std::nullopt;
    }
    const double n = to_normalized(*x);
    if (std::isnan(n)) {
        return std::nullopt;
    }
    return clamp(n, 0.0, 1.0);
}

} // namespace

param_str::param_str() {
    to_text.emplace_back(
        [](double n) -> std::string { return (n > 0.5 || std::isnan(n)) ? "on" : "off"; });
    from_text.emplace_back(
        [](std::string text) -> std::optional<double> { return text == "on" ? 1.0 : 0.0; });
}

double param_str::amount(ParamName&&, double d) {
    to_text.emplace_back([](double n) { return format_fixed(n, 2); });
    from_text.emplace_back(
        [](std::string text) { return read_normalized(text, [](double x) { return x; }); });
    return clamp(d, 0.0, 1.0);
}

double param_str::bi(ParamName&&, double d) {
    // Normalized 0…1 shows as −1…1: n = 0.25 gives "-0.50", and parsing −0.5 gives back 0.25.
    to_text.emplace_back([](double n) { return format_fixed((n + n) - 1.0, 2); });
    from_text.emplace_back([](std::string text) {
        return read_normalized(text, [](double x) { return x * 0.5 + 0.5; });
    });
    return clamp(d, -1.0, 1.0);
}

double param_str::time(ParamName&&, double min, double max, double d) {
    to_text.emplace_back(
        [min, max](double n) { return format_fixed(((max - min) * n + min) * 1000.0, 1); });
    from_text.emplace_back([min, max](std::string text) {
        return read_normalized(text,
                               [min, max](double x) { return (x * 0.001 - min) / (max - min); });
    });
    return clamp_time(d, min, max);
}

} // namespace fxparams
