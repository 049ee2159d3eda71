/*
 * Converts between UTF-16 code units and UTF-8 bytes by way of code points: UTF-16 input is read
 * leniently, with stray surrogates replaced, while UTF-8 input is checked strictly and rejected
 * whole on any fault.
 */
#include "utf16.h"

#include <vector>

namespace tovrin_host {

namespace {
// Writes the shortest form: one byte below 0x80, then two, three or four; for example 0xE9 becomes
// C3 A9.
void append_utf8(std::string& out, char32_t c) {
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

// Decodes one code point at text[i], advancing i; false on malformed input.
bool next_code_point(const std::string& text, size_t& i, char32_t& c) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    if (lead < 0x80) {
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        c = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        c = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        c = lead & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // The last continuation byte is at i + extra, so that index must be below the size; a sequence
    // cut off by the end fails.
    if (i + extra >= text.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values past U+10FFFF and
    // encoded surrogates.
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    i += extra + 1;
    return true;
}
} // namespace

std::string utf16_to_utf8(const Steinberg::char16* text, size_t max_units) {
    std::string out;
    for (size_t i = 0; i < max_units && text[i] != 0; ++i) {
        // The cast reads the unit as unsigned whatever the signedness of char16.
        char32_t c = static_cast<char16_t>(text[i]);
        // A high surrogate pairs only with a low one that is within max_units; for example D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < max_units && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

bool utf8_to_utf16(const std::string& text, Steinberg::char16* buffer, size_t capacity) {
    // Units are collected first, so that a fault or an overflow leaves the buffer untouched.
    std::vector<Steinberg::char16> units;
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        if (!next_code_point(text, i, c))
            return false;
        if (c >= 0x10000) {
            // For 0x1F600, the difference 0xF600 splits into 0x3D and 0x200, which gives D83D
            // DE00.
            units.push_back(static_cast<Steinberg::char16>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<Steinberg::char16>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<Steinberg::char16>(c));
        }
    }
    // One more unit is needed for the terminator, so empty text needs a capacity of 1.
    if (units.size() + 1 > capacity)
        return false;
    for (size_t k = 0; k < units.size(); ++k)
        buffer[k] = units[k];
    buffer[units.size()] = 0;
    return true;
}

} // namespace tovrin_host
