// Value texts in both directions, and their independence from the process locale.
#include "fx/describe.h"
#include "fx/number_text.h"
#include "fx/param_str.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace fxparams;

namespace {

// The fixture builds one to_text and one from_text function per parameter, indexed in the order
// the effect describes them.
class ParamText : public ::testing::Test {
protected:
    void SetUp() override {
        fxops::nothing target;
        describe(text, target);
        ASSERT_EQ(4u, text.to_text.size());
        ASSERT_EQ(4u, text.from_text.size());
    }
    param_str text;
};

// These are the indices of the effect's parameters, in the order param_data lists them.
enum { bypass = 0, offset = 1, fine = 2, gain = 3 };

} // namespace

TEST_F(ParamText, ToText) {
    // Offset and fine print one decimal and gain prints two; offset 0.499 keeps the minus sign of
    // a value that rounds to zero, 1.5 prints past the range as 20.0, and a NaN bypass reads on.
    struct {
        int id;
        double normalized;
        const char* text;
    } cases[] = {
        {bypass, 0.0, "off"},   {bypass, 0.5, "off"},    {bypass, 0.5001, "on"},
        {bypass, 1.0, "on"},    {bypass, NAN, "on"},     {offset, 0.0, "-10.0"},
        {offset, 0.25, "-5.0"}, {offset, 0.5, "0.0"},    {offset, 0.75, "5.0"},
        {offset, 1.0, "10.0"},  {offset, 0.499, "-0.0"}, {offset, 1.5, "20.0"},
        {fine, 1.0, "1.0"},     {fine, 0.25, "-0.5"},    {gain, 1.0, "1.00"},
        {gain, 0.75, "0.50"},   {gain, 0.5, "0.00"},     {gain, 0.0, "-1.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, text.to_text[c.id](c.normalized)) << c.id << " " << c.normalized;
    }
}

TEST_F(ParamText, FromText) {
    // Expected values are the documented formulas, rounded step by step.
    auto offset_n = [](double ms) { return (ms * 0.001 - -0.01) / (0.01 - -0.01); };
    // Bypass reads only the exact text on as 1.0, and any other text yields 0.0 rather than no
    // value. Numbers allow leading spaces, a plus sign, exponents and hexadecimal, stop at
    // trailing units, clamp to 0 … 1 (20 and inf give 1.0), and read an underflow such as 1e-400
    // as zero.
    struct {
        int id;
        const char* text;
        double normalized;
    } cases[] = {
        {bypass, "on", 1.0},   {bypass, "On", 0.0},    {bypass, "on ", 0.0},
        {bypass, "1", 0.0},    {bypass, "off", 0.0},   {bypass, "", 0.0},
        {offset, "5", 0.75},   {offset, "0", 0.5},     {offset, "-3.5", offset_n(-3.5)},
        {offset, "20", 1.0},   {offset, "-10", 0.0},   {offset, "5 ms", 0.75},
        {offset, "5ms", 0.75}, {offset, "  +5", 0.75}, {offset, "5e0", 0.75},
        {offset, "0x5", 0.75}, {offset, "inf", 1.0},   {offset, "1e-400", 0.5},
        {fine, "0.5", 0.75},   {fine, "1", 1.0},       {fine, "-3.5", 0.0},
        {gain, "0.5", 0.75},   {gain, "2", 1.0},       {gain, "-1", 0.0},
    };
    for (const auto& c : cases) {
        const auto value = text.from_text[c.id](c.text);
        ASSERT_TRUE(value.has_value()) << c.id << " '" << c.text << "'";
        EXPECT_EQ(c.normalized, *value) << c.id << " '" << c.text << "'";
    }
    // The formula gives -3.5 ms as (-0.0035 + 0.01) / 0.02 = 0.325 only within rounding.
    EXPECT_NEAR(0.325, offset_n(-3.5), 1e-15);
}

TEST_F(ParamText, TextWithoutANumberIsNoValue) {
    // There is no value when the text starts without a number, holds nan or overflows as 1e999.
    for (const char* bad : {"abc", "", " ", "-", "+-1", ".", "e5", "nan", "1e999", "ms 5"}) {
        for (int id : {offset, fine, gain}) {
            EXPECT_FALSE(text.from_text[id](bad).has_value()) << id << " '" << bad << "'";
        }
    }
}

// format_fixed rounds the exact binary value of the double, breaks ties to even, and writes every
// integer digit of large values.
TEST(NumberText, FormattingIsCorrectlyRounded) {
    EXPECT_EQ("0.1", format_fixed(0.05, 1));   // 0.05 is slightly above a half
    EXPECT_EQ("0.2", format_fixed(0.25, 1));   // an exact tie rounds to even
    EXPECT_EQ("2.67", format_fixed(2.675, 2)); // 2.675 is slightly below a half
    // A negative value that rounds to zero keeps its sign.
    EXPECT_EQ("-0.00", format_fixed(-0.001, 2));
    EXPECT_EQ("123456789012345683968.0", format_fixed(1.2345678901234568e20, 1));
}

TEST(NumberText, IndependentOfACommaLocale) {
    const char* const previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string saved = previous ? previous : "C";
    const char* comma = nullptr;
    // Comma-decimal locale names differ between systems; the first one accepted stays set until it
    // is restored at the end.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) {
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    }
    // This confirms that the C library now formats with a comma, so the checks below would catch
    // text that followed the locale.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ("1,5", probe) << "the locale really uses a comma";

    EXPECT_EQ("-3.5", format_fixed(-3.5, 1));
    EXPECT_EQ(-3.5, parse_number("-3.5").value());
    EXPECT_EQ(3.0, parse_number("3,5").value()); // the comma ends the number
    std::setlocale(LC_ALL, saved.c_str());
}
