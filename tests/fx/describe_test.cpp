// The effect as a whole: latency, state size, delay per setting, gain and bypass.
#include "fx/channels.h"
#include "fx/describe.h"
#include "fx/parameter_total.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace fxops;
using namespace fxparams;

namespace {

std::uint64_t state_size(double rate) {
    fxparams::nothing defaults;
    state_count counter(2, true, rate);
    describe(defaults, counter);
    return counter.total;
}

struct Response {
    std::size_t delay_frames;
    double left_gain;
    double right_gain;
};

// Runs an impulse (left 1, right 0.5) through the effect with the given plain values.
Response impulse_response(const std::vector<double>& plain, double rate) {
    // The state vector is sized for the default settings and reused across all 2000 frames, so
    // whatever a frame writes into its slots is still there when a later frame reads it back.
    std::vector<double> state(state_size(rate), 0.0);
    for (std::size_t frame = 0; frame < 2000; ++frame) {
        const double in = frame == 0 ? 1.0 : 0.0;
        // The plain values are given in the order bypass, Offset, Fine Offset, Gain.
        param_vals values(plain.data());
        stereo s(in, in * 0.5, rate, state.data());
        describe(values, s);
        if (s.values[0] != 0.0 || s.values[1] != 0.0) {
            // The right input was 0.5, so it is divided by 0.5 to give a gain comparable with the
            // left one.
            return {frame, s.values[0], s.values[1] / 0.5};
        }
    }
    // A delay of 2000 means nothing left the effect inside the window, as with gain 0.
    return {2000, 0.0, 0.0};
}

} // namespace

TEST(Describe, LatencyAndStateSize) {
    // The cast truncates the fractional total, so a latency of 485.1 frames counts as 485.
    for (auto [rate, samples] : {std::pair{48000.0, 528u}, {44100.0, 485u}}) {
        fxparams::nothing defaults;
        fxops::latency lat(rate);
        describe(defaults, lat);
        EXPECT_EQ(samples, static_cast<std::uint32_t>(lat.total)) << rate;
    }
    EXPECT_EQ(2115u, state_size(48000));
    EXPECT_EQ(1945u, state_size(44100));
}

TEST(Describe, CompileTimeParameterTotalAgreesWithACount) {
    static_assert(fxparams::parameter_total() == 4, "bypass, Offset, Fine Offset, Gain");
    fxparams::count counter;
    fxops::nothing target;
    describe(counter, target);
    EXPECT_EQ(counter.n, fxparams::parameter_total());
}

TEST(Describe, DelayAndGainPerSetting) {
    struct {
        double bypass, coarse, fine, gain;
        std::size_t frames;
        double applied_gain;
    } cases[] = {
        {0, 0, 0, 1, 528, 1},       {0, 0.01, 0.001, 1, 1056, 1},  {0, -0.01, -0.001, 1, 0, 1},
        {0, -0.01, 0, 1, 48, 1},    {0, 0.005, 0.0005, 1, 792, 1}, {0, 0, 0, -1, 528, -1},
        {0, 0, 0, 0.25, 528, 0.25}, {1, 0.01, 0.001, -1, 528, 1},  {1, -0.01, 0, 0, 528, 1},
    };
    for (const auto& c : cases) {
        // The frame counts in the table all fit floor(48000 × (0.011 + coarse + fine)). For
        // example, 0.01 + 0.001 doubles 528 to 1056, and -0.01 gives 48. Bypass rows keep 528
        // frames and gain 1 whatever the other values are.
        const auto r = impulse_response({c.bypass, c.coarse, c.fine, c.gain}, 48000);
        EXPECT_EQ(c.frames, r.delay_frames) << c.bypass << " " << c.coarse << " " << c.fine;
        EXPECT_EQ(c.applied_gain, r.left_gain);
        EXPECT_EQ(c.applied_gain, r.right_gain);
    }
    // Gain 0 silences.
    EXPECT_EQ(2000u, impulse_response({0, 0, 0, 0}, 48000).delay_frames);
}

TEST(Describe, ProductsAndSumsAreRoundedSeparately) {
    // Offset at 0.75: (0.02 * 0.75) rounded, then + (-0.01) rounded. A fused multiply-add
    // rounds once and gives a different double, so this shows the build keeps them apart.
    volatile double range = 0.01 - -0.01;
    // Because both values are volatile, the product is stored and rounded before the addition, so
    // the compiler cannot fuse the two steps.
    volatile double product = range * 0.75;
    const double separate = product + -0.01;
    // This is an ASSERT so the test stops if the two results are equal, since the final EXPECT
    // would then prove nothing about rounding.
    ASSERT_NE(separate, std::fma(range, 0.75, -0.01)) << "the case must tell the two apart";

    const std::vector<double> norm{0.0, 0.75, 0.5, 1.0};
    std::vector<double> plain(4);
    param_calc calc(norm.data(), plain.data());
    fxops::nothing target;
    // The calculation runs over a nothing target, so param_calc only converts the normalized
    // values into plain and no audio is processed.
    describe(calc, target);
    EXPECT_EQ(separate, plain[1]);
    EXPECT_EQ(0.004999999999999999, plain[1]);
}
