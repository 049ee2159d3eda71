// Cost per stereo frame of the processor's inner loop (two chains through the effect
// description and the cross-fade mix) against a hand-written ring-buffer delay doing the same
// per frame: block-wise as the processor runs it (a block processor per chain and 512-frame
// block, the description instantiated for it), frame by frame on the concrete per-frame path
// (a stereo stream per chain) and on the abstract interfaces (a new `stereo` per frame).
#include "fx/channels.h"
#include "fx/describe.h"
#include "fx/parameter_total.h"
#include "fx/stereo_block.h"
#include "fx/stereo_stream.h"
#include "ratio_report.h"
#include "ring_delay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Read at run time, as the processor reads its rate, so the compiler cannot fold the delay
// line's arithmetic into constants.
double rate = 48000.0;
constexpr int frames = 4096;

std::vector<double> input() {
    std::vector<double> v(frames);
    for (int i = 0; i < frames; ++i) {
        v[i] = (i % 97) * 0.01 - 0.5;
    }
    return v;
}

// Two chains with their own values and state, as the processor keeps them.
struct Chains {
    Chains() {
        benchmark::DoNotOptimize(rate);
        fxparams::nothing defaults;
        fxops::state_count counter(2, true, rate);
        describe(defaults, counter);
        state_a.assign(counter.total, 0.0);
        state_b.assign(counter.total, 0.0);
    }
    std::vector<double> state_a, state_b;
    // The right channel of the input (the left negated) and room for two block processors.
    std::vector<double> negated = [] {
        auto v = input();
        for (double& x : v) {
            x = -x;
        }
        return v;
    }();
    std::vector<double> scratch = std::vector<double>(8 * 512);
    const std::vector<double> values_a{0.0, 0.0, 0.0, 1.0}, values_b{0.0, 0.003, 0.0005, 0.5};
};

// Each pass over the input is kept out of line so that a profiler counts every variant per call
// alike (valgrind --tool=callgrind: instructions per call).
[[gnu::noinline]] double baseline_pass(tovrin::bench::RingDelay& delay,
                                       const std::vector<double>& in) {
    double sum = 0.0;
    for (int f = 0; f < frames; ++f) {
        double l, r;
        delay.process(in[f], -in[f], 528, 700, 1.0, 0.5, f * (1.0 / frames), l, r);
        sum += l + r;
    }
    return sum;
}

// As the processor runs a phase: a stream per chain, the values copied onto the stack.
[[gnu::noinline]] double stream_pass(Chains& c, const std::vector<double>& in) {
    fxops::stereo_stream a(rate, c.state_a.data());
    fxops::stereo_stream b(rate, c.state_b.data());
    double values_a[fxparams::parameter_total()], values_b[fxparams::parameter_total()];
    std::copy(c.values_a.begin(), c.values_a.end(), values_a);
    std::copy(c.values_b.begin(), c.values_b.end(), values_b);
    double sum = 0.0;
    for (int f = 0; f < frames; ++f) {
        fxparams::param_vals pa(values_a);
        a.next(in[f], -in[f]);
        describe<fxparams::param_vals, fxops::stereo_stream>(pa, a);
        fxparams::param_vals pb(values_b);
        b.next(in[f], -in[f]);
        describe<fxparams::param_vals, fxops::stereo_stream>(pb, b);
        const double w = f * (1.0 / frames);
        sum +=
            b.values[0] * w + a.values[0] * (1.0 - w) + b.values[1] * w + a.values[1] * (1.0 - w);
    }
    return sum;
}

// As the processor runs a fade: a block processor per chain and block, the values on the stack.
[[gnu::noinline]] double block_pass(Chains& c, const std::vector<double>& in) {
    constexpr int block = 512;
    double values_a[fxparams::parameter_total()], values_b[fxparams::parameter_total()];
    std::copy(c.values_a.begin(), c.values_a.end(), values_a);
    std::copy(c.values_b.begin(), c.values_b.end(), values_b);
    double sum = 0.0;
    for (int start = 0; start < frames; start += block) {
        fxops::stereo_block<double> a(rate, c.state_a.data(), in.data() + start,
                                      c.negated.data() + start, block, c.scratch.data());
        fxops::stereo_block<double> b(rate, c.state_b.data(), in.data() + start,
                                      c.negated.data() + start, block,
                                      c.scratch.data() + 4 * block);
        fxparams::param_vals pa(values_a);
        describe<fxparams::param_vals, fxops::stereo_block<double>>(pa, a);
        fxparams::param_vals pb(values_b);
        describe<fxparams::param_vals, fxops::stereo_block<double>>(pb, b);
        double left[block], right[block];
        fxops::cross_fade_block(a.values(), b.values(), start, 1.0 / frames, left, right, block);
        finish_together(a, b);
        // The whole block is kept; summing it all would add a chain of dependent additions.
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
        sum += left[0] + right[block - 1];
    }
    return sum;
}

[[gnu::noinline]] double abstract_pass(Chains& c, const std::vector<double>& in) {
    double sum = 0.0;
    for (int f = 0; f < frames; ++f) {
        fxparams::param_vals pa(c.values_a.data());
        fxops::stereo a(in[f], -in[f], rate, c.state_a.data());
        describe(pa, a);
        fxparams::param_vals pb(c.values_b.data());
        fxops::stereo b(in[f], -in[f], rate, c.state_b.data());
        describe(pb, b);
        const double w = f * (1.0 / frames);
        sum +=
            b.values[0] * w + a.values[0] * (1.0 - w) + b.values[1] * w + a.values[1] * (1.0 - w);
    }
    return sum;
}

void Baseline(benchmark::State& state) {
    tovrin::bench::RingDelay delay(1056);
    const auto in = input();
    double sum = 0.0;
    for (auto _ : state) {
        sum += baseline_pass(delay, in);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * frames);
}

template <double (*pass)(Chains&, const std::vector<double>&)>
void TwoChains(benchmark::State& state) {
    Chains chains;
    const auto in = input();
    double sum = 0.0;
    for (auto _ : state) {
        sum += pass(chains, in);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * frames);
}

void TwoChainsBlock(benchmark::State& state) {
    TwoChains<block_pass>(state);
}
void TwoChainsStream(benchmark::State& state) {
    TwoChains<stream_pass>(state);
}
void TwoChainsAbstract(benchmark::State& state) {
    TwoChains<abstract_pass>(state);
}

BENCHMARK(Baseline);
BENCHMARK(TwoChainsBlock);
BENCHMARK(TwoChainsStream);
BENCHMARK(TwoChainsAbstract);

} // namespace

int main(int argc, char** argv) {
    return tovrin::bench::run_with_ratios(argc, argv, "Baseline");
}
