// State counting and latency: the analysis interpreters over small chains.
#include "fx/fxops.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fxops;

namespace {

struct CountCase {
    const char* what;
    std::uint64_t channel_count;
    bool stereo_mode;
    double sample_rate;
    std::function<void(sample&)> chain;
    std::uint64_t expected;
};

void one_unit_delay(sample& s) {
    s.unit_delay();
}

} // namespace

// The totals fit ceil(maximum × rate) + 1 slots per channel plus one shared slot. At 48k, 1056 + 1
// = 1057, and 2 × 1057 + 1 = 2115. At 44.1k, 970.2 rounds up to 971, plus 1 gives 972, and 2 × 972
// + 1 = 1945. At 0.1 ms, 4.8 rounds up to 5, so the total is 2 × 6 + 1 = 13.
TEST(StateCount, CountsSlotsInChainOrder) {
    const CountCase cases[] = {
        {"empty chain", 2, true, 48000, [](sample&) {}, 0},
        {"delay 22 ms stereo 48k", 2, true, 48000, [](sample& s) { s.delay(0.022, 0.011); }, 2115},
        {"delay 22 ms mono 48k", 1, false, 48000, [](sample& s) { s.delay(0.022, 0.0); }, 1058},
        {"delay 22 ms stereo 44.1k", 2, true, 44100, [](sample& s) { s.delay(0.022, 0.0); }, 1945},
        {"delay maximum 0 acts as 0.1 ms", 2, true, 48000, [](sample& s) { s.delay(0.0, 0.0); },
         13},
        {"split counts per channel", 2, true, 48000,
         [](sample& s) { s.split(one_unit_delay, one_unit_delay); }, 2},
        {"mid_side stereo", 2, true, 48000,
         [](sample& s) { s.mid_side(one_unit_delay, one_unit_delay); }, 2},
        {"mid_side mono skips side", 1, false, 48000,
         [](sample& s) { s.mid_side(one_unit_delay, one_unit_delay); }, 1},
        {"hold", 2, true, 48000, [](sample& s) { s.hold(3, one_unit_delay); }, 5},
        {"repeat counts once", 2, true, 48000, [](sample& s) { s.repeat(7, one_unit_delay); }, 2},
        {"parallel adds both", 2, true, 48000,
         [](sample& s) { s.parallel(one_unit_delay, one_unit_delay); }, 4},
        {"feedback", 2, true, 48000, [](sample& s) { s.feedback(one_unit_delay); }, 4},
        {"stateless operations", 2, true, 48000,
         [](sample& s) { s.gain(2.0).add_mapped([](double v) { return v; }).declare_latency(1.0); },
         0},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh counter, so its total starts from zero.
        state_count counter(c.channel_count, c.stereo_mode, c.sample_rate);
        c.chain(counter);
        EXPECT_EQ(c.expected, counter.total) << c.what;
    }
}

TEST(Latency, AddsTopLevelDeclarationsOnly) {
    latency at44(44100);
    at44.declare_latency(0.011);
    // In doubles, 0.011 × 44100 comes out just below 485.1, and the cast truncates it to 485.
    EXPECT_EQ(485.09999999999997, at44.total);
    EXPECT_EQ(485u, static_cast<std::uint32_t>(at44.total));

    latency twice(48000);
    twice.declare_latency(0.011).declare_latency(0.011);
    EXPECT_EQ(1056.0, twice.total);

    latency nested(48000);
    nested.parallel([](sample& s) { s.declare_latency(1.0); }, [](sample&) {})
        .feedback([](sample& s) { s.declare_latency(1.0); });
    // Declarations made inside parallel or feedback sub-chains are not added, so the total stays
    // 0.
    EXPECT_EQ(0.0, nested.total);
}

TEST(Nothing, NeverRunsSubChains) {
    nothing target;
    const chain_fn empty;
    // An empty wrapper would throw if it were invoked.
    EXPECT_NO_THROW(
        target.split(empty, empty).parallel(empty, empty).hold(1, empty).feedback(empty));
}

TEST(WholeFrames, FloorsWithATenThousandthOfAFrameToSpare) {
    struct {
        double exact;
        std::uint64_t frames;
    } cases[] = {
        {0.0, 0},         {-3.0, 0},
        {527.9999, 528},  {527.99995, 528},
        {527.99989, 527}, {528.0, 528},
        {528.9999, 529},  {485.09999999999997, 485},
        {0.5, 0},         {47.99999999999, 48},
    };
    for (const auto& c : cases) {
        // Values within 0.0001 of the next whole frame round up, so 527.9999 gives 528 while
        // 527.99989 gives 527. Negative values give 0.
        EXPECT_EQ(c.frames, whole_frames(c.exact)) << c.exact;
    }
}
