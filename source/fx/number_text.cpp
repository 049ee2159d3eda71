#include "fx/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace fxparams {

std::string format_fixed(double value, int decimals) {
    // 309 integer digits at most for a finite double, plus sign, point and decimals.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

namespace {

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether an out-of-range result was too small (underflow) rather than too large: the
// exponent is negative, or there is no exponent and no non-zero integer digit.
bool is_underflow(const char* first, const char* last, bool hex) {
    const char exponent_mark = hex ? 'p' : 'e';
    bool nonzero_integer_digit = false;
    for (const char* p = first; p != last; ++p) {
        const char lower = static_cast<char>(*p | 0x20);
        if (lower == exponent_mark) {
            return p + 1 != last && p[1] == '-';
        }
        if (*p == '.') {
            break;
        }
        if (*p != '0') {
            nonzero_integer_digit = true;
        }
    }
    return !nonzero_integer_digit;
}

} // namespace

std::optional<double> parse_number(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && is_c_space(*p)) {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p == '+' || *p == '-') {
        return std::nullopt;
    }

    bool hex = false;
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // "0x" counts as hexadecimal only when a digit (or point and digit) follows;
        // otherwise the number is the "0" alone.
        const char* q = p + 2;
        const bool digits =
            q != end && (is_hex_digit(*q) || (*q == '.' && q + 1 != end && is_hex_digit(q[1])));
        if (digits) {
            hex = true;
            p = q;
        } else {
            return negative ? -0.0 : 0.0;
        }
    }

    double value = 0.0;
    const auto format = hex ? std::chars_format::hex : std::chars_format::general;
    const auto result = std::from_chars(p, end, value, format);
    if (result.ec == std::errc::invalid_argument) {
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range) {
        if (!is_underflow(p, result.ptr, hex)) {
            return std::nullopt;
        }
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace fxparams
