/*
 * Tests the conversion between UTF-8 std::string and NUL-terminated char16 buffers. toUtf16 writes
 * only when the text is valid UTF-8 and the whole text plus its terminator fits the given
 * capacity, and otherwise leaves the buffer as it was. fromUtf16 stops at a terminator or at the
 * unit limit. By default it rejects unpaired surrogates, and with UnpairedSurrogate::replace it
 * substitutes a replacement character for them.
 */
#include "text/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrin {
namespace {

using Steinberg::char16;

TEST(Utf16Text, WritesWhatFitsAndNothingElse) {
    struct Case {
        std::string text;
        // Counted in char16 units including the terminator. "ms" needs 3, and the four-byte
        // sequence becomes a surrogate pair, so it also needs 3.
        std::size_t capacity;
        bool fits;
        std::u16string expected;
    };
    const Case cases[] = {
        {"ms", 3, true, u"ms"},
        {"ms", 2, false, u""},                        // the terminator does not fit
        {"\xC2\xB5s", 3, true, u"\u00B5s"},           // two-byte sequence
        {"\xF0\x9F\x8E\x9B", 3, true, u"\U0001F39B"}, // a surrogate pair
        {"\xF0\x9F\x8E\x9B", 2, false, u""},
        {"a\xC2", 8, false, u""},        // cut sequence
        {"\xC0\xAF", 8, false, u""},     // overlong
        {"\xED\xA0\x80", 8, false, u""}, // encoded surrogate
    };
    for (const Case& c : cases) {
        // The buffer is pre-filled with "xx" so that a failed call can be seen to have written
        // nothing. Every capacity in the table is at most the array's 8 units.
        char16 buffer[8] = {'x', 'x', 0};
        EXPECT_EQ(toUtf16(c.text, buffer, c.capacity), c.fits) << c.text;
        const std::u16string written(reinterpret_cast<const char16_t*>(buffer));
        EXPECT_EQ(written, c.fits ? c.expected : u"xx") << c.text;
    }
}

TEST(Utf16Text, ReadsUpToTheTerminatorOrTheLimit) {
    EXPECT_EQ(fromUtf16(reinterpret_cast<const char16*>(u"\u00B5s"), 128), "\xC2\xB5s");
    EXPECT_EQ(fromUtf16(reinterpret_cast<const char16*>(u"\U0001F39B"), 128), "\xF0\x9F\x8E\x9B");
    // With a limit of 3 and no terminator inside it, reading stops after three units.
    EXPECT_EQ(fromUtf16(reinterpret_cast<const char16*>(u"12345"), 3), "123");
    const char16 loneHigh[] = {'5', 0xD800, 0};
    const char16 loneLow[] = {0xDC00, '5', 0};
    // cutPair has no terminator, so its limit of 2 keeps the read inside the array. Its last unit
    // is a high surrogate with no partner.
    const char16 cutPair[] = {'5', 0xD83C};
    EXPECT_EQ(fromUtf16(loneHigh, 128), std::nullopt);
    EXPECT_EQ(fromUtf16(loneLow, 128), std::nullopt);
    EXPECT_EQ(fromUtf16(cutPair, 2), std::nullopt);
    EXPECT_EQ(fromUtf16(nullptr, 128), std::nullopt);

    const auto replace = UnpairedSurrogate::replace;
    EXPECT_EQ(fromUtf16(loneHigh, 128, replace), "5\xEF\xBF\xBD");
    EXPECT_EQ(fromUtf16(loneLow, 128, replace), "\xEF\xBF\xBD"
                                                "5");
    EXPECT_EQ(fromUtf16(cutPair, 2, replace), "5\xEF\xBF\xBD");
}

} // namespace
} // namespace tovrin
