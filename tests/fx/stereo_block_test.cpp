// The block processor against a new `stereo` per frame: two copies of a chain (as the processor
// keeps them) run block by block over blocks of changing length, their outputs read in every
// way the processor reads them (described or computed, alone or cross-faded) and their delay
// lines finished together or one by one. Every output frame and the whole state after every
// block must be bit-identical to frame-by-frame processing, for float and double samples, on
// each vector width of the block loops.
#include "fx/block_loops.h"
#include "fx/channels.h"
#include "fx/stereo_block.h"

#include "each_lane_width.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace fxops;

namespace {

// A chain for one block of one copy: `block` counts the blocks, `copy` is 0 or 1.
using chain_of_block = std::function<void(sample&, int block, int copy)>;

// Delay times that move between blocks over the whole range of a 0.0004 s (20-frame) line at
// 48 kHz and past both ends, the two copies apart.
double moving_time(int block, int copy) {
    constexpr double times[] = {0.0002, 0.0004, 0.0, 0.00038, 0.001, -0.0001, 0.00002, 0.0003};
    return times[(block + 3 * copy) % 8];
}

// Blocks shorter and longer than the 20-frame ring, up to the processor's chunk.
constexpr std::uint64_t block_lengths[] = {1, 7, 64, 21, 2, 20, 512, 19, 3, 100};

template <typename Sample> struct Reference {
    std::vector<double> state;
    std::vector<Sample> left, right;
};

template <typename Sample>
void expect_same_as_stereo_per_frame(const char* what, const chain_of_block& chain) {
    constexpr double rate = 48000.0;
    state_count counter(2, true, rate);
    chain(counter, 0, 0);
    std::vector<double> blocked[2] = {std::vector<double>(counter.total, 0.0),
                                      std::vector<double>(counter.total, 0.0)};
    std::vector<double> per_frame[2] = {blocked[0], blocked[1]};
    std::vector<double> scratch[2] = {std::vector<double>(4 * 512), std::vector<double>(4 * 512)};
    std::uint32_t seed = 11;
    int block = 0;
    for (int round = 0; round < 3; ++round) {
        for (const std::uint64_t n : block_lengths) {
            std::vector<Sample> in_left(n), in_right(n);
            for (std::uint64_t f = 0; f < n; ++f) {
                seed = seed * 1664525u + 1013904223u;
                in_left[f] = static_cast<Sample>(static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
                in_right[f] = static_cast<Sample>(-0.5 * in_left[f] + 0.25);
            }
            // Frame by frame.
            std::vector<double> expected[2][2];
            for (int copy = 0; copy < 2; ++copy) {
                for (std::uint64_t f = 0; f < n; ++f) {
                    stereo frame(in_left[f], in_right[f], rate, per_frame[copy].data());
                    chain(frame, block, copy);
                    expected[copy][0].push_back(frame.values[0]);
                    expected[copy][1].push_back(frame.values[1]);
                }
            }
            // Block-wise.
            stereo_block<Sample> a(rate, blocked[0].data(), in_left.data(), in_right.data(), n,
                                   scratch[0].data());
            stereo_block<Sample> b(rate, blocked[1].data(), in_left.data(), in_right.data(), n,
                                   scratch[1].data());
            chain(a, block, 0);
            chain(b, block, 1);
            ASSERT_EQ(blocked[0].data() + counter.total, a.state) << what;
            const std::int32_t first_step = block % 5;
            const double step_weight = 1.0 / 7.0;
            std::vector<Sample> out_a[2], out_b[2], mixed[2];
            for (auto* out : {out_a, out_b, mixed}) {
                out[0].resize(n);
                out[1].resize(n);
            }
            const auto read = [&](const auto& va, const auto& vb) {
                cross_fade_block(va, vb, first_step, step_weight, mixed[0].data(), mixed[1].data(),
                                 n);
                compute_block(va, out_a[0].data(), out_a[1].data(), n);
                compute_block(vb, out_b[0].data(), out_b[1].data(), n);
            };
            if (block % 3 != 0 && a.described() && b.described()) {
                read(a.values(), b.values());
            } else {
                read(a.computed_values(), b.computed_values());
            }
            if (block % 2 == 0) {
                finish_together(a, b);
            } else {
                b.finish();
                a.finish();
            }
            for (std::uint64_t f = 0; f < n; ++f) {
                const double w =
                    static_cast<double>(first_step + static_cast<std::int32_t>(f)) * step_weight;
                for (int c = 0; c < 2; ++c) {
                    const double ea = expected[0][c][f];
                    const double eb = expected[1][c][f];
                    ASSERT_EQ(static_cast<Sample>(ea), out_a[c][f])
                        << what << ", block " << block << ", frame " << f;
                    ASSERT_EQ(static_cast<Sample>(eb), out_b[c][f])
                        << what << ", block " << block << ", frame " << f;
                    ASSERT_EQ(static_cast<Sample>(eb * w + ea * (1.0 - w)), mixed[c][f])
                        << what << ", block " << block << ", frame " << f;
                }
            }
            ASSERT_EQ(per_frame[0], blocked[0]) << what << ", block " << block;
            ASSERT_EQ(per_frame[1], blocked[1]) << what << ", block " << block;
            ++block;
        }
    }
}

const struct {
    const char* what;
    chain_of_block chain;
} cases[] = {
    {"a delay and a gain, as the effect runs",
     [](sample& s, int b, int c) { s.delay(0.0004, moving_time(b, c)).gain(c ? -0.5 : 0.75); }},
    {"a delay alone", [](sample& s, int b, int c) { s.delay(0.0004, moving_time(b, c)); }},
    {"a gain before the delay",
     [](sample& s, int b, int c) { s.gain(0.5).delay(0.0004, moving_time(b, c)); }},
    {"two gains and a second delay",
     [](sample& s, int b, int c) {
         s.delay(0.0004, moving_time(b, c)).gain(-1).gain(0.3).delay(0.0001, 0.00004);
     }},
    {"a delay as long as a whole block",
     [](sample& s, int, int c) { s.delay(0.011, 0.011 - 0.0001 * c).gain(0.5); }},
    {"delays under hold, split and mid_side",
     [](sample& s, int b, int c) {
         s.hold(3, [b, c](sample& t) { t.delay(0.0004, moving_time(b, c)); })
             .split([](sample& t) { t.delay(0.0001, 0.00004); }, [](sample& t) { t.unit_delay(); })
             .mid_side([](sample& t) { t.delay(0.00005, 0.00002); },
                       [](sample& t) { t.gain(0.5); });
     }},
    {"delays under feedback, parallel and repeat",
     [](sample& s, int b, int c) {
         s.delay(0.0004, moving_time(b, c))
             .feedback([](sample& t) { t.delay(0.0004, 0.0002).gain(0.5); })
             .parallel([](sample& t) { t.delay(0.0001, 0.00003); },
                       [](sample& t) { t.add_mapped([](double v) { return v * v; }); })
             .repeat(3, [](sample& t) { t.delay(0.0001, 0.00005); });
     }},
};

} // namespace

using StereoBlock = tovrin::testing::EachLaneWidth;

TEST_P(StereoBlock, SameFramesAndStateAsAStereoPerFrame) {
    for (const auto& c : cases) {
        expect_same_as_stereo_per_frame<double>(c.what, c.chain);
        expect_same_as_stereo_per_frame<float>(c.what, c.chain);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, StereoBlock, ::testing::Values(2, 4),
                         tovrin::testing::lane_width_name);
