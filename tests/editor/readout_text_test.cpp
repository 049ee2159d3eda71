// What the value readout says: a table of parameter, values, sample rate and text.
#include "editor/readout_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovrin {
namespace {

// Normalized values from plain ones: Offset and Fine Offset in ms, Gain -1 ... 1.
struct Settings {
    bool bypass = false;
    double offsetMs = 0;
    double fineMs = 0;
    double gain = 1;
};

std::string text(std::size_t id, const Settings& s, double rate) {
    const double normalized[4] = {s.bypass ? 1.0 : 0.0, (s.offsetMs + 10) / 20,
                                  (s.fineMs + 1) / 2, (s.gain + 1) / 2};
    std::string joined;
    for (const std::string& line : readoutText(id, normalized, rate))
        joined += (joined.empty() ? "" : " \xc2\xb7 ") + line; // U+00B7 between lines
    return joined;
}

#define MINUS "\xe2\x88\x92"

TEST(ReadoutText, SaysWhatTheProcessorDoesWithOneSamplesPrecision) {
    struct Row {
        std::size_t id;
        Settings settings;
        double rate;
        const char* expected;
    };
    const Row rows[] = {
        // The shift is that of both offsets together, after the latency, as the audio has it.
        {1, {false, 3.3}, 48000, "+3.30 ms \xc2\xb7 shift 158 smp"},
        {1, {false, -3.3}, 48000, MINUS "3.30 ms \xc2\xb7 shift " MINUS "159 smp"},
        {1, {false, 3.9}, 44100, "+3.90 ms \xc2\xb7 shift 172 smp"},
        {1, {false, 3.3}, 96000, "+3.300 ms \xc2\xb7 shift 316 smp"},
        {1, {false, 3.3, 0.3}, 48000, "+3.30 ms \xc2\xb7 shift 172 smp"},
        {2, {false, 3.3, 0.3}, 48000, "+0.30 ms \xc2\xb7 shift 172 smp"},
        // What align sets for a lag of 143 samples at 48 kHz: one sample of Fine Offset.
        {2, {false, -3, 0.0208333}, 48000, "+0.02 ms \xc2\xb7 shift " MINUS "143 smp"},
        {2, {false, -3, 0.0208333}, 96000, "+0.021 ms \xc2\xb7 shift " MINUS "286 smp"},
        {1, {false, 0}, 48000, "0.00 ms \xc2\xb7 shift 0 smp"},
        {1, {false, 10}, 192000, "+10.000 ms \xc2\xb7 shift 1920 smp"},
        // Bypassed, nothing moves.
        {1, {true, 3.3}, 48000, "+3.30 ms \xc2\xb7 shift 0 smp"},
        // Without the rate: milliseconds alone, to three decimals.
        {1, {false, 3.3}, 0, "+3.300 ms"},
        {2, {false, -3, -0.0208333}, 0, MINUS "0.021 ms"},
        {3, {false, 0, 0, -0.5}, 48000, MINUS "0.50 (inverted)"},
        {3, {false, 0, 0, 1}, 48000, "+1.00 (normal)"},
        {3, {false, 0, 0, 0}, 0, "0.00 (silent)"},
        {0, {true}, 48000, "Bypass on"},
        {0, {false}, 48000, "Bypass off"},
        {4, {}, 48000, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(text(row.id, row.settings, row.rate), row.expected)
            << "parameter " << row.id << " at " << row.rate << " Hz";
}

TEST(ReadoutText, DecimalsStepAtMostHalfASample) {
    const struct {
        double rate;
        int decimals;
    } rows[] = {{44100, 2}, {48000, 2}, {88200, 3}, {96000, 3}, {192000, 3}, {768000, 4},
                {0, 3},     {-1, 3}};
    for (const auto& row : rows)
        EXPECT_EQ(readoutDecimals(row.rate), row.decimals) << row.rate;
}

} // namespace
} // namespace tovrin
