// The processor's loop, which runs the effect block-wise on its concrete block processor and
// value visitor, against the same loop written plainly over the abstract interfaces (a new
// `stereo` per frame, the description dispatched through `fxparams::params&` and
// `fxops::sample&`): on noise, with automation every block and the cross-fades it starts, in
// blocks shorter and longer than the delay line and than the processor's own parts of a block,
// at four sample rates, both sample sizes, with separate and with shared input and output
// buffers, on each vector width of the block loops, every output frame and both chains' state
// vectors after every block must be bit-identical.
#include "processor_fixture.h"

#include "each_lane_width.h"

#include "fx/channels.h"
#include "fx/describe.h"

#include <cmath>
#include <cstdint>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace tovrin;
using namespace tovrin::testing;

namespace tovrin::testing {
struct ChainStateProbe {
    static const std::vector<double>& outgoing(const PluginProcessor* p) {
        return p->outgoing_state;
    }
    static const std::vector<double>& current(const PluginProcessor* p) { return p->current_state; }
};
} // namespace tovrin::testing

namespace {

// Two chains and a linear cross-fade of `ceil(rate × 0.05)` frames toward the latest values.
class AbstractLoop {
public:
    explicit AbstractLoop(double rate)
        : rate_(rate), fade_length_(static_cast<int>(std::ceil(rate * 0.05))) {
        fxparams::param_init init(normalized_);
        fxops::nothing nothing;
        describe(init, nothing);
        plain(current_values_);
        plain(outgoing_values_);
        fxparams::nothing defaults;
        fxops::state_count counter(2, true, rate);
        describe(defaults, counter);
        outgoing_state_.assign(counter.total, 0.0);
        current_state_.assign(counter.total, 0.0);
    }

    void change(ParamID id, double value) {
        normalized_[id] = value;
        changed_ = true;
    }

    std::pair<double, double> frame(double left, double right) {
        if (fade_remaining_ == 0 && changed_) {
            std::swap(outgoing_values_, current_values_);
            outgoing_state_.swap(current_state_);
            plain(current_values_);
            fade_remaining_ = fade_length_;
            changed_ = false;
        }
        const auto [aL, aR] = run(outgoing_values_, outgoing_state_, left, right);
        const auto [bL, bR] = run(current_values_, current_state_, left, right);
        if (fade_remaining_ == 0) {
            return {bL, bR};
        }
        const double w = static_cast<double>(fade_length_ - fade_remaining_) *
                         (1.0 / static_cast<double>(fade_length_));
        --fade_remaining_;
        return {bL * w + aL * (1.0 - w), bR * w + aR * (1.0 - w)};
    }

    const std::vector<double>& outgoing_state() const { return outgoing_state_; }
    const std::vector<double>& current_state() const { return current_state_; }

private:
    std::pair<double, double> run(const double (&values)[4], std::vector<double>& state,
                                  double left, double right) {
        fxparams::param_vals visitor(values);
        fxops::stereo processor(left, right, rate_, state.data());
        describe<fxparams::params, fxops::sample>(visitor, processor);
        return {processor.values[0], processor.values[1]};
    }
    void plain(double (&values)[4]) {
        fxparams::param_calc calc(normalized_, values);
        fxops::nothing nothing;
        describe(calc, nothing);
    }

    double rate_;
    int fade_length_;
    int fade_remaining_ = 0;
    bool changed_ = false;
    double normalized_[4] = {};
    double outgoing_values_[4] = {};
    double current_values_[4] = {};
    std::vector<double> outgoing_state_, current_state_;
};

// Normalized values that reach the ends of every range now and then.
double automated_value(std::uint32_t& x) {
    x = x * 1664525u + 1013904223u;
    const std::uint32_t pick = x >> 24;
    return pick < 20 ? 0.0 : pick > 235 ? 1.0 : static_cast<double>(x >> 8) / 16777215.0;
}

template <typename Sample> void expect_identical(double rate, int every, bool in_place) {
    ProcessorHandle p;
    start(p.p, rate);
    AbstractLoop reference(rate);
    const int fade = static_cast<int>(std::ceil(rate * 0.05));
    // Automation through three and a half fades, then steady frames to the end.
    const int automated = 3 * fade + fade / 2;
    const int total = automated + 2 * fade;
    const std::vector<double> left = noise(total, 3), right = noise(total, 4);
    std::uint32_t seed = static_cast<std::uint32_t>(rate) + every;
    const auto where = [&](int frame) {
        return ::testing::Message() << rate << " Hz, every " << every
                                    << (in_place ? ", in place" : "") << ", frame " << frame;
    };

    for (int pos = 0; pos < total; pos += every) {
        const int n = std::min(every, total - pos);
        StereoBlock<Sample> block(n);
        for (int i = 0; i < n; ++i) {
            block.in[0][i] = static_cast<Sample>(left[pos + i]);
            block.in[1][i] = static_cast<Sample>(right[pos + i]);
        }
        FakeChanges changes;
        if (pos < automated) {
            for (ParamID id : {kOffset, kFine, kGain}) {
                const double v = automated_value(seed);
                changes.set(id, v);
                reference.change(id, v);
            }
            if (pos / every % 9 == 0) {
                const double v = automated_value(seed) < 0.5 ? 0.0 : 1.0;
                changes.set(kBypass, v);
                reference.change(kBypass, v);
            }
        }
        const std::vector<Sample> in[2] = {block.in[0], block.in[1]};
        auto data = block.data(pos < automated ? &changes : nullptr, in_place);
        ASSERT_EQ(kResultOk, p->process(data));
        const auto& out = in_place ? block.in : block.out;
        for (int i = 0; i < n; ++i) {
            const auto [l, r] = reference.frame(in[0][i], in[1][i]);
            ASSERT_EQ(static_cast<Sample>(l), out[0][i]) << where(pos + i);
            ASSERT_EQ(static_cast<Sample>(r), out[1][i]) << where(pos + i);
        }
        ASSERT_EQ(reference.outgoing_state(), ChainStateProbe::outgoing(p.p)) << where(pos + n);
        ASSERT_EQ(reference.current_state(), ChainStateProbe::current(p.p)) << where(pos + n);
    }
}

} // namespace

using ProcessPaths = EachLaneWidth;

TEST_P(ProcessPaths, ConcreteAndAbstractPathsAreBitIdentical) {
    // 8 kHz: a delay line of 177 frames, shorter than most of the blocks.
    for (double rate : {8000.0, 44100.0, 48000.0, 96000.0}) {
        for (int every : {1, 50, 100, 512, 700, 1500}) {
            for (bool in_place : {false, true}) {
                expect_identical<double>(rate, every, in_place);
                expect_identical<float>(rate, every, in_place);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ProcessPaths, ::testing::Values(2, 4), lane_width_name);
