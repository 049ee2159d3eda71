// Typed values against what a plug-in reports: a stand-in plug-in's texts, shaped as Tovrin's
// (time in ms, a signed factor, a switch) and as other plug-ins' (steps with names, a range
// whose end shows no number).
#include "console/parameter_input.h"

#include "console/quantity_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tovrin_host;

namespace {

// A parameter shown as min + (max - min) * n with `decimals`, read back linearly and clamped.
ParameterTexts linear(double min, double max, int decimals) {
    ParameterTexts texts;
    // The text is the real number at n, with `decimals` digits after the point; e.g. linear(-10,
    // 10, 1) at n = 0.665 gives "3.3".
    texts.to_text = [=](double n) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, min + (max - min) * n);
        return std::string(text);
    };
    texts.from_text = [=](const std::string& text) -> std::optional<double> {
        const auto x = read_quantity(text);
        if (!x)
            return std::nullopt;
        // Inverting the linear map and clamping to 0...1 means an out-of-range number still reads
        // as an end; e.g. 30 on -10...10 gives 40 / 20 = 2, kept as 1.
        return std::clamp((*x - min) / (max - min), 0.0, 1.0);
    };
    return texts;
}

// Every parameter made here has id 7, which the tests check comes back as the first half of the
// typed value; a step count of 0 stands for a continuous range.
ParameterDescription parameter(const char* title, const char* units, int steps = 0) {
    ParameterDescription p;
    p.id = 7;
    p.title = title;
    p.units = units;
    p.step_count = steps;
    return p;
}

const ParameterDescription offset = parameter("Offset", "ms");
const ParameterDescription gain = parameter("Gain", "");
const ParameterDescription bypass = parameter("Bypass", "", 1);

// A one-step switch whose text is "on" above the middle and "off" otherwise.
ParameterTexts on_off() {
    ParameterTexts texts;
    texts.to_text = [](double n) { return std::string(n > 0.5 ? "on" : "off"); };
    // As the plug-in's own entry: anything but "on" is off.
    texts.from_text = [](const std::string& text) { return text == "on" ? 1.0 : 0.0; };
    return texts;
}

} // namespace

TEST(ParameterInput, ReadsNumbersInTheParametersUnitAndSwitchWords) {
    const struct {
        const ParameterDescription& parameter;
        ParameterTexts texts;
        const char* text;
        double normalized;
        // The expected counts follow the ms value times 48 per ms: 3.3 gives 158.4 shown as 158,
        // -3.3 gives -158.4 shown as -159, so counts go down to the next whole sample.
        const char* applied; // applied_text at 48 kHz
    } cases[] = {
        {offset, linear(-10, 10, 1), "3.3", 0.665, "Offset 3.3 ms = 158 samples at 48000 Hz"},
        {offset, linear(-10, 10, 1), "3.3 ms", 0.665, "Offset 3.3 ms = 158 samples at 48000 Hz"},
        {offset, linear(-10, 10, 1), "-3.3", 0.335, "Offset -3.3 ms = -159 samples at 48000 Hz"},
        {offset, linear(-10, 10, 1), "-10", 0.0, "Offset -10 ms = -480 samples at 48000 Hz"},
        {offset, linear(-10, 10, 1), "3.33", 0.6665,
         "Offset 3.33 ms = 159 samples at 48000 Hz (shown as 3.3 ms)"},
        {gain, linear(-1, 1, 2), "0.3", 0.65, "Gain 0.3"},
        {gain, linear(-1, 1, 2), "-1", 0.0, "Gain -1"},
        {bypass, on_off(), "on", 1.0, "Bypass on"},
        {bypass, on_off(), "1", 1.0, "Bypass on"},
        {bypass, on_off(), "0", 0.0, "Bypass off"},
        {bypass, on_off(), "off", 0.0, "Bypass off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter.title + " = " + c.text);
        TypedValue value;
        std::string error;
        // Each case must be accepted, land on the expected normalized value within 1e-12 and give
        // no warning.
        ASSERT_TRUE(read_typed_value(c.parameter, c.text, c.texts, value, error)) << error;
        EXPECT_EQ(value.value.first, 7u);
        EXPECT_NEAR(value.value.second, c.normalized, 1e-12);
        EXPECT_EQ(value.warning, "");
        EXPECT_EQ(applied_text(value, 48000), c.applied);
    }
}

TEST(ParameterInput, RefusesAnythingElseNamingTheRangeAndUnit) {
    const struct {
        const ParameterDescription& parameter;
        ParameterTexts texts;
        const char* text;
        const char* message;
    } cases[] = {
        // "-6dB" once read as -6, clamped to -1: a silent polarity flip.
        {gain, linear(-1, 1, 2), "-6dB", "it takes a number within -1...1"},
        {gain, linear(-1, 1, 2), "50%", "it takes a number within -1...1"},
        {offset, linear(-10, 10, 1), "3,3",
         "\"Offset\" does not accept \"3,3\": it takes a number within -10...10 ms, optionally "
         "followed by ms"},
        {offset, linear(-10, 10, 1), "3.3abc", "within -10...10 ms"},
        {offset, linear(-10, 10, 1), "0x10", "within -10...10 ms"},
        {offset, linear(-10, 10, 1), "inf", "within -10...10 ms"},
        {offset, linear(-10, 10, 1), "-1.0.0", "within -10...10 ms"},
        {offset, linear(-10, 10, 1), "3.3 s", "within -10...10 ms"},
        {bypass, on_off(), "yes",
         "\"Bypass\" does not accept \"yes\": it is a switch and takes "
         "off, on, 0 or 1"},
        {bypass, on_off(), "On", "it is a switch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter.title + " = " + c.text);
        TypedValue value;
        std::string error;
        // A refusal must be a single line holding the expected part of the message.
        EXPECT_FALSE(read_typed_value(c.parameter, c.text, c.texts, value, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ParameterInput, ClampsBeyondTheRangeWithOneWarning) {
    TypedValue value;
    std::string error;
    // 30 ms is beyond the top, so n is 1 and the warning quotes the plug-in's own text for that
    // end, "10.0 ms".
    ASSERT_TRUE(read_typed_value(offset, "30 ms", linear(-10, 10, 1), value, error)) << error;
    EXPECT_EQ(value.value.second, 1.0);
    EXPECT_EQ(value.warning, "Offset 30 ms is beyond -10...10 ms; 10.0 ms used");
    EXPECT_EQ(applied_text(value, 48000), "Offset 10 ms = 480 samples at 48000 Hz");
    // -2 reads as -0.5 before clamping, so n is 0, and the warning shows the low end as the
    // plug-in writes it, "-1.00".
    ASSERT_TRUE(read_typed_value(gain, "-2", linear(-1, 1, 2), value, error)) << error;
    EXPECT_EQ(value.value.second, 0.0);
    EXPECT_EQ(value.warning, "Gain -2 is beyond -1...1; -1.00 used");
    // A range shown from high to low clamps to the end that is beyond.
    ASSERT_TRUE(read_typed_value(gain, "5", linear(1, -1, 2), value, error)) << error;
    EXPECT_EQ(value.value.second, 0.0);
}

// Other plug-ins: steps chosen by their names, and an end that is no number (no clamp there).
TEST(ParameterInput, NamedStepsAndEndsWithoutNumbers) {
    // This plug-in's own reading refuses every text, so "Saw" can only be found by matching the
    // names its text gives at each step.
    ParameterTexts shapes;
    shapes.to_text = [](double n) {
        return std::string(n < 0.25 ? "Sine" : n < 0.75 ? "Square" : "Saw");
    };
    shapes.from_text = [](const std::string&) { return std::nullopt; };
    TypedValue value;
    std::string error;
    // Two steps give three positions, 0, 0.5 and 1, shown as Sine, Square and Saw; Saw is at 1.
    ASSERT_TRUE(read_typed_value(parameter("Shape", "", 2), "Saw", shapes, value, error)) << error;
    EXPECT_EQ(value.value.second, 1.0);
    EXPECT_EQ(applied_text(value, 44100), "Shape Saw");
    EXPECT_FALSE(read_typed_value(parameter("Shape", "", 2), "Triangle", shapes, value, error));
    EXPECT_NE(error.find("it takes \"Sine\", \"Square\" or \"Saw\""), std::string::npos) << error;

    ParameterTexts level = linear(-60, 0, 1);
    const auto inner = level.to_text;
    // The bottom end shows "-inf" instead of -60, an end with no number.
    level.to_text = [inner](double n) { return n == 0.0 ? std::string("-inf") : inner(n); };
    // "-6dB" reads as (-6 + 60) / 60 = 0.9, with the unit the parameter names.
    ASSERT_TRUE(read_typed_value(parameter("Level", "dB"), "-6dB", level, value, error)) << error;
    EXPECT_NEAR(value.value.second, 0.9, 1e-12);
    EXPECT_EQ(value.warning, "");
    // -90 reads below -60 and is clamped to 0 by the plug-in's reading, but no warning is given
    // since that end shows no number to compare with.
    ASSERT_TRUE(read_typed_value(parameter("Level", "dB"), "-90", level, value, error)) << error;
    EXPECT_EQ(value.warning, ""); // the plug-in's own reading decides below "-inf"
    ASSERT_TRUE(read_typed_value(parameter("Level", "dB"), "3 dB", level, value, error)) << error;
    // The top end does show a number, so 3 dB beyond 0 is clamped with a warning that names the
    // range as the plug-in shows it.
    EXPECT_EQ(value.warning, "Level 3 dB is beyond -inf...0 dB; 0.0 dB used");
}
