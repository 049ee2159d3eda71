// Tovrin's settings for a shift: every shift within the reach gets Offset and Fine Offset texts
// within their ranges whose sum is the exact time of the shift and which the plug-in's own
// arithmetic turns into exactly that many frames; nothing beyond the reach gets settings.
#include "align/tovrin_settings.h"

#include "fx/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tovrin_align;

TEST(TovrinSettings, ReachFollowsTheRate) {
    // The latency's whole frames early, the longest delay's less the latency late.
    const struct {
        double rate;
        std::int64_t earliest, latest;
    } rows[] = {{44100, -485, 485},   {48000, -528, 528},    {88200, -970, 970},
                {96000, -1056, 1056}, {192000, -2112, 2112}, {22050, -242, 243}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rate);
        const TovrinReach reach = tovrin_reach(row.rate);
        EXPECT_EQ(reach.earliest, row.earliest);
        EXPECT_EQ(reach.latest, row.latest);
        EXPECT_TRUE(tovrin_settings(row.rate, row.latest, false));
        EXPECT_FALSE(tovrin_settings(row.rate, row.latest + 1, false));
        EXPECT_FALSE(tovrin_settings(row.rate, row.earliest - 1, true));
    }
}

TEST(TovrinSettings, EveryShiftInReachLandsOnItsFrame) {
    for (const double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
        const TovrinReach reach = tovrin_reach(rate);
        for (std::int64_t shift = reach.earliest; shift <= reach.latest; ++shift) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, shift " + std::to_string(shift));
            const auto settings = tovrin_settings(rate, shift, shift % 2 != 0);
            ASSERT_TRUE(settings);
            const double offset = *fxparams::parse_number(settings->offset);
            const double fine = *fxparams::parse_number(settings->fine);
            ASSERT_LE(std::fabs(offset), 10.0);
            ASSERT_LE(std::fabs(fine), 1.0);
            // Within a hundred-thousandth of a frame, and the rounding of the sum.
            ASSERT_NEAR((offset + fine) * rate / 1000.0, static_cast<double>(shift), 2e-5);
            ASSERT_EQ(tovrin_shift(rate, settings->offset, settings->fine), shift);
            ASSERT_EQ(settings->gain, shift % 2 != 0 ? "-1" : "1");
        }
    }
}

TEST(TovrinSettings, TextsAreShortWhereTheTimeIs) {
    const auto settings = tovrin_settings(48000, -48, false); // −1 ms
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->offset, "-1");
    EXPECT_EQ(settings->fine, "0");
    const auto eleven = tovrin_settings(48000, 528, true); // +11 ms
    ASSERT_TRUE(eleven);
    EXPECT_EQ(eleven->offset, "10");
    EXPECT_EQ(eleven->fine, "1");
    EXPECT_EQ(eleven->gain, "-1");
}
