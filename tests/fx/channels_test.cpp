// The channel processors, frame by frame over a zero-filled state vector.
#include "fx/channels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fxops;

namespace {

// Runs `chain` over `input` (one value per frame, left = input, right = -input) through stereo
// processors over one state vector sized by state_count; returns the left outputs.
template <typename Chain>
std::vector<double> run_stereo(const std::vector<double>& input, double rate, Chain chain,
                               std::vector<double>* right = nullptr) {
    state_count counter(2, true, rate);
    chain(counter);
    std::vector<double> state(counter.total, 0.0);
    std::vector<double> left;
    for (double x : input) {
        stereo s(x, -x, rate, state.data());
        chain(s);
        EXPECT_EQ(state.data() + state.size(), s.state)
            << "the chain must consume exactly its slots";
        left.push_back(s.values[0]);
        if (right) {
            right->push_back(s.values[1]);
        }
    }
    return left;
}

std::vector<double> impulse(std::size_t length, std::size_t at = 0) {
    std::vector<double> v(length, 0.0);
    v[at] = 1.0;
    return v;
}

std::size_t position_of_one(const std::vector<double>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == 1.0) {
            return i;
        }
    }
    return v.size();
}

} // namespace

TEST(Delay, ImpulseComesOutAfterFlooredFrames) {
    struct Case {
        double maximum, time;
        std::size_t expected;
    } cases[] = {
        {0.022, 0.011, 528}, {0.022, 0.0, 0}, {0.022, -0.5, 0},
        {0.022, 1.0, 1056},  {0.0, 1.0, 4}, // maximum 0 behaves as 0.1 ms: floor(4.8)
    };
    for (const auto& c : cases) {
        std::vector<double> right;
        const auto left = run_stereo(
            impulse(1200), 48000, [&](sample& s) { s.delay(c.maximum, c.time); }, &right);
        EXPECT_EQ(c.expected, position_of_one(left)) << c.maximum << " " << c.time;
        EXPECT_EQ(-1.0, right[c.expected]) << "right channel stays on its own channel";
    }
}

TEST(Delay, WritePositionMovesBackOneFrame) {
    std::vector<double> state(2115, 0.0);
    stereo s(1.0, 1.0, 48000, state.data());
    s.delay(0.022, 0.011);
    EXPECT_EQ(2112.0, state[0]);
}

TEST(Processors, UnitDelayFeedbackHoldRepeat) {
    const auto delayed = run_stereo(impulse(4), 48000, [](sample& s) { s.unit_delay(); });
    EXPECT_EQ((std::vector<double>{0, 1, 0, 0}), delayed);

    const auto decaying = run_stereo(impulse(4), 48000,
                                     [](sample& s) { s.feedback([](sample& t) { t.gain(0.5); }); });
    EXPECT_EQ((std::vector<double>{1, 0.5, 0.25, 0.125}), decaying);

    // hold 3 over a ramp: the sub-chain sees frames 0, 3, 6 and its result is held.
    const std::vector<double> ramp{1, 2, 3, 4, 5, 6, 7};
    const auto held =
        run_stereo(ramp, 48000, [](sample& s) { s.hold(3, [](sample& t) { t.gain(10); }); });
    EXPECT_EQ((std::vector<double>{10, 10, 10, 40, 40, 40, 70}), held);

    // A held unit delay only advances on the frames where it runs.
    const auto held_delay =
        run_stereo(ramp, 48000, [](sample& s) { s.hold(3, [](sample& t) { t.unit_delay(); }); });
    EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 1, 1, 4}), held_delay);

    // repeat runs f again on silence over the same slots: a unit delay then holds 0.
    for (std::uint64_t n : {0u, 1u, 3u}) {
        const auto repeated = run_stereo(
            ramp, 48000, [n](sample& s) { s.repeat(n, [](sample& t) { t.unit_delay(); }); });
        if (n <= 1) {
            EXPECT_EQ((std::vector<double>{0, 1, 2, 3, 4, 5, 6}), repeated) << n;
        } else {
            EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 0, 0, 0}), repeated) << n;
        }
    }
}

TEST(Processors, RoutingOperations) {
    const std::vector<double> input{0.25, -0.5, 1.0};
    auto identity = [](sample&) {};

    std::vector<double> right;
    const auto ms = run_stereo(
        input, 48000, [&](sample& s) { s.mid_side(identity, identity); }, &right);
    for (std::size_t i = 0; i < input.size(); ++i) {
        EXPECT_NEAR(input[i], ms[i], 1e-15);
        EXPECT_NEAR(-input[i], right[i], 1e-15);
    }

    // Stereo split: each channel through its own sub-chain.
    right.clear();
    const auto split = run_stereo(
        input, 48000,
        [](sample& s) { s.split([](sample& t) { t.gain(2); }, [](sample& t) { t.gain(3); }); },
        &right);
    EXPECT_EQ(0.5, split[0]);
    EXPECT_EQ(-0.75, right[0]);

    // Mid/side with the side removed leaves the mid in both channels.
    right.clear();
    const auto mid_only = run_stereo(
        input, 48000, [](sample& s) { s.mid_side([](sample&) {}, [](sample& t) { t.gain(0); }); },
        &right);
    EXPECT_NEAR(0.0, mid_only[0], 1e-15); // left and right are opposite: mid is 0

    const auto par = run_stereo(
        input, 48000, [](sample& s) { s.parallel([](sample& t) { t.gain(2); }, [](sample&) {}); });
    EXPECT_EQ(0.75, par[0]);

    const auto mapped =
        run_stereo(input, 48000, [](sample& s) { s.add_mapped([](double v) { return v * v; }); });
    EXPECT_EQ(0.25 * 0.25 + 0.25, mapped[0]);
}

TEST(Processors, MonoSplitAndMidSide) {
    std::vector<double> state(8, 0.0);
    mono m(0.8, 48000, state.data());
    m.split([](sample&) {}, [](sample&) {});
    EXPECT_NEAR(0.8, m.values[0], 1e-15);

    mono side_ignored(0.8, 48000, state.data());
    side_ignored.mid_side([](sample&) {}, [](sample& t) { t.gain(0); });
    EXPECT_EQ(0.8, side_ignored.values[0]);

    // Both sub-chains take slots from the mono cursor, left first.
    mono delayed(1.0, 48000, state.data());
    delayed.split([](sample& t) { t.unit_delay(); }, [](sample& t) { t.unit_delay(); });
    EXPECT_EQ(state.data() + 2, delayed.state);
}
