/*
 * Reads and writes numbers with from_chars and to_chars, which ignore the locale. Before parsing,
 * read_quantity strips the blanks, the unit and the sign, and checks the remaining characters
 * itself.
 */
#include "console/quantity_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tovrin_host {

namespace {
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<double> read_quantity(std::string_view text, std::string_view unit) {
    size_t first = 0, last = text.size();
    while (first < last && is_blank(text[first]))
        ++first;
    while (last > first && is_blank(text[last - 1]))
        --last;
    text = text.substr(first, last - first);
    // The unit must match exactly at the end, so "3.3ms" and "3.3 ms" both reduce to "3.3".
    if (!unit.empty() && text.size() >= unit.size() &&
        text.substr(text.size() - unit.size()) == unit) {
        text.remove_suffix(unit.size());
        while (!text.empty() && is_blank(text.back()))
            text.remove_suffix(1);
    }
    bool negative = false;
    // The sign is taken off here and applied after parsing, because from_chars accepts no leading
    // '+'.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int digits = 0, points = 0;
    for (const char c : text) {
        if (is_digit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // Refuses "." alone and "1.2.3". Only digits and one point remain, so from_chars never sees an
    // exponent or "inf".
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0.0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A number beyond a double fails with result_out_of_range and is refused, as is any text that
    // is not wholly consumed.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::string quantity_text(double value) {
    // -0.0 compares equal to 0.0, so this assignment turns it into positive zero.
    if (value == 0.0)
        value = 0.0;  // no "-0"
    char buffer[400]; // 309 integer digits at most for a finite double
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return "nan";
    return std::string(buffer, result.ptr);
}

} // namespace tovrin_host
