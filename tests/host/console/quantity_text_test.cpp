/*
 * Pins down read_quantity and quantity_text, the reading and writing of numbers with an optional
 * unit. Reading accepts only a plain decimal with an optional sign and point, spaces around, and
 * then either nothing or exactly the given unit; writing gives the shortest text that reads back
 * to the same double. Both must keep using a point whatever the C locale says.
 */
#include "console/quantity_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace tovrin_host;

// The rule for every number the tool reads: a plain decimal number, then nothing or the unit.
TEST(QuantityText, ReadsPlainDecimalsWithTheirUnitAndNothingElse) {
    const struct {
        std::string text;
        const char* unit;
        std::optional<double> value;
    } cases[] = {
        {"3.3", "ms", 3.3},
        {"-0.5", "ms", -0.5},
        {"3.3 ms", "ms", 3.3},
        {"3.3ms", "ms", 3.3},
        {" 10 ms ", "ms", 10.0},
        {"+2", "", 2.0},
        {".5", "", 0.5},
        {"5.", "", 5.0},
        {"-0", "", -0.0},
        {"1.5 s", "s", 1.5},
        {"1s", "s", 1.0},
        {"-6 dB", "dB", -6.0},
        // another unit, or a unit where the parameter has none
        {"-6dB", "", {}},
        {"3.3 ms", "", {}},
        {"1ms", "s", {}},
        {"50%", "", {}},
        {"3.3 ms ms", "ms", {}},
        {"ms", "ms", {}},
        // not a plain decimal
        {"3,3", "", {}},
        {"3.3abc", "", {}},
        {"0x10", "", {}},
        {"inf", "", {}},
        {"-inf", "", {}},
        {"nan", "", {}},
        {"-1.0.0", "", {}},
        {"1e3", "", {}},
        {"1 000", "", {}},
        {"", "", {}},
        {"-", "", {}},
        {".", "", {}},
        {"--1", "", {}},
        {"+-1", "", {}},
        {"1" + std::string(400, '0'), "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" in \"" + c.unit + "\"");
        const auto value = read_quantity(c.text, c.unit);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            // Exact equality is asked for; -0 and 0 compare equal here, so the sign of zero is not
            // checked.
            EXPECT_EQ(*value, *c.value);
        }
    }
}

TEST(QuantityText, WritesTheShortestTextThatReadsBack) {
    // -0.0 is expected to read back as 0.0, since its text is "0"; the comparison would pass with
    // either sign.
    for (const double value : {3.3, -10.0, 0.0208333, 48000.0, 1e-7, -0.0})
        EXPECT_EQ(read_quantity(quantity_text(value)), value == 0.0 ? 0.0 : value)
            << quantity_text(value);
    EXPECT_EQ(quantity_text(3.3), "3.3");
    EXPECT_EQ(quantity_text(-10.0), "-10");
    EXPECT_EQ(quantity_text(-0.0), "0");
}

TEST(QuantityText, IndependentOfACommaLocale) {
    // The pointer setlocale returns may be overwritten by the next call, so the name is copied
    // before any locale is changed.
    const char* const previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const char* comma = nullptr;
    // Locale names differ between systems, so names used on glibc, on other Unix systems and on
    // Windows are tried in turn until one is accepted.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"})
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (!comma)
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    EXPECT_EQ(read_quantity("3.3 ms", "ms"), 3.3);
    EXPECT_FALSE(read_quantity("3,3"));
    EXPECT_EQ(quantity_text(-2.5), "-2.5");
    // EXPECT checks do not return early, so the locale is put back whatever they found.
    std::setlocale(LC_ALL, saved.c_str());
}
