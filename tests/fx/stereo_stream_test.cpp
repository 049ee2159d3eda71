// The stereo stream against a new `stereo` per frame: over chains that exercise what it keeps
// from frame to frame (the first delay line's position and geometry), both must give the same
// output frames and leave the same state after every frame.
#include "fx/channels.h"
#include "fx/describe.h"
#include "fx/stereo_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace fxops;

namespace {

// Frame-dependent chains: `frame` is the index of the frame being run.
using chain_of_frame = std::function<void(sample&, int frame)>;

double noise(std::uint32_t& x) {
    x = x * 1664525u + 1013904223u;
    return static_cast<double>(x >> 8) / 16777216.0 * 2.0 - 1.0;
}

// A delay time that moves every few frames over the whole range and past both ends.
double moving_time(int frame) {
    constexpr double times[] = {0.011, 0.011, 0.0, 0.022, 0.03, -0.004, 0.0005, 0.0149};
    return times[(frame / 5) % 8];
}

void expect_same_as_stereo_per_frame(const char* what, const chain_of_frame& chain, int frames,
                                     int zero_fill_at = -1) {
    constexpr double rate = 48000.0;
    state_count counter(2, true, rate);
    chain(counter, 0);
    std::vector<double> per_frame(counter.total, 0.0);
    std::vector<double> streamed(counter.total, 0.0);
    stereo_stream stream(rate, streamed.data());
    std::uint32_t seed = 7;
    for (int f = 0; f < frames; ++f) {
        if (f == zero_fill_at) { // as a host's reset does between blocks
            std::fill(per_frame.begin(), per_frame.end(), 0.0);
            std::fill(streamed.begin(), streamed.end(), 0.0);
        }
        const double left = noise(seed);
        const double right = noise(seed);
        stereo frame(left, right, rate, per_frame.data());
        chain(frame, f);
        stream.next(left, right);
        chain(stream, f);
        ASSERT_EQ(frame.values[0], stream.values[0]) << what << ", frame " << f;
        ASSERT_EQ(frame.values[1], stream.values[1]) << what << ", frame " << f;
        ASSERT_EQ(frame.state - per_frame.data(), stream.state - streamed.data()) << what;
        ASSERT_EQ(per_frame, streamed) << what << ", frame " << f;
    }
}

} // namespace

TEST(StereoStream, SameFramesAndStateAsAStereoPerFrame) {
    const auto delay_of_frame = [](sample& s, int f) { s.delay(0.022, moving_time(f)); };
    const struct {
        const char* what;
        chain_of_frame chain;
        int zero_fill_at;
    } cases[] = {
        {"a delay at a fixed time", [](sample& s, int) { s.delay(0.022, 0.011).gain(0.5); }, -1},
        {"a delay whose time moves", delay_of_frame, -1},
        {"the state zero-filled by its owner mid-run", delay_of_frame, 37},
        {"a second delay after the kept one",
         [](sample& s, int f) { s.delay(0.022, moving_time(f)).gain(-1).delay(0.001, 0.0004); },
         -1},
        {"a delay of not-a-number time",
         [](sample& s, int) { s.delay(0.001, std::numeric_limits<double>::quiet_NaN()); }, -1},
        {"the kept delay run three times a frame on the same slots",
         [](sample& s, int f) {
             s.repeat(3, [f](sample& t) { t.delay(0.002, moving_time(f) / 10); });
         },
         -1},
        {"delays under hold, split and mid_side",
         [](sample& s, int f) {
             s.hold(3, [f](sample& t) { t.delay(0.001, moving_time(f) / 20); })
                 .split([](sample& t) { t.delay(0.001, 0.0002); },
                        [](sample& t) { t.unit_delay(); })
                 .mid_side([](sample& t) { t.delay(0.0005, 0.0001); },
                           [](sample& t) { t.gain(0.5); });
         },
         -1},
        {"delays under feedback and parallel",
         [](sample& s, int) {
             s.feedback([](sample& t) { t.delay(0.0004, 0.0002).gain(0.5); })
                 .parallel([](sample& t) { t.delay(0.001, 0.0003); },
                           [](sample& t) { t.add_mapped([](double v) { return v * v; }); });
         },
         -1},
    };
    for (const auto& c : cases) {
        expect_same_as_stereo_per_frame(c.what, c.chain, 400, c.zero_fill_at);
    }
}
