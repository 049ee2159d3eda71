/*
 * Converts between UTF-8 std::string and NUL-terminated Steinberg::char16 buffers. toUtf16 decodes
 * the whole string into a temporary vector of UTF-16 units first, so the destination is written
 * only when every sequence is valid and the result plus terminator fits. fromUtf16 reads up to a
 * NUL or maxUnits units, joins surrogate pairs, and either rejects or replaces each lone surrogate
 * according to its UnpairedSurrogate argument.
 */
#include "text/utf16_text.h"

#include <vector>

namespace tovrin {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the code point at text[i] and advances i; false on a malformed, overlong or
// surrogate sequence.
bool decodeUtf8(const std::string& text, std::size_t& i, char32_t& codePoint) {
    // An overlong form such as C0 80 decodes to 0, below the smallest 0x80 for two bytes, and is
    // rejected.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        codePoint = lead & 0x1F;
        extra = 1;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        codePoint = lead & 0x0F;
        extra = 2;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        codePoint = lead & 0x07;
        extra = 3;
        smallest = 0x10000;
    } else {
        return false;
    }
    // The remaining bytes, lead included, must number at least extra + 1.
    if (text.size() - i <= extra) {
        return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(byte)) {
            return false;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return false;
    }
    // i moves only on success, so the caller stops at the bad byte.
    i += extra + 1;
    return true;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

bool toUtf16(const std::string& text, Steinberg::char16* dest, std::size_t capacity) {
    if (!dest) {
        return false;
    }
    std::vector<char16_t> units;
    units.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!decodeUtf8(text, i, c)) {
            return false;
        }
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            // For U+1F600: 0xF600 >> 10 is 0x3D giving 0xD83D, and 0xF600 & 0x3FF is 0x200 giving
            // 0xDE00.
            c -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    // The terminator needs one slot: with capacity 4, three units fit and four fail, leaving dest
    // untouched.
    if (units.size() >= capacity) {
        return false;
    }
    for (std::size_t k = 0; k < units.size(); ++k) {
        dest[k] = static_cast<Steinberg::char16>(units[k]);
    }
    dest[units.size()] = 0;
    return true;
}

std::optional<std::string> fromUtf16(const Steinberg::char16* text, std::size_t maxUnits,
                                     UnpairedSurrogate unpaired) {
    if (!text) {
        return std::nullopt;
    }
    std::size_t length = 0;
    // The scan stops at a NUL or after maxUnits units, so an unterminated buffer is still read
    // within bounds.
    while (length < maxUnits && text[length] != 0) {
        ++length;
    }
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const auto unit = static_cast<char16_t>(text[i]);
        char32_t c = unit;
        const bool paired = isHighSurrogate(unit) && i + 1 < length &&
                            isLowSurrogate(static_cast<char16_t>(text[i + 1]));
        if (paired) {
            // 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; ++i consumes the
            // low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(text[++i]) - 0xDC00);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            if (unpaired == UnpairedSurrogate::reject) {
                return std::nullopt;
            }
            // A lone surrogate becomes U+FFFD, written as EF BF BD.
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

} // namespace tovrin
