// Cost per stereo frame of the processor's inner loop (two chains through the effect
// description and the cross-fade mix) against a hand-written ring-buffer delay doing the same.
#include "fx/channels.h"
#include "fx/describe.h"
#include "ratio_report.h"
#include "ring_delay.h"

#include <benchmark/benchmark.h>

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

void Baseline(benchmark::State& state) {
    tovrin::bench::RingDelay delay(1056);
    const auto in = input();
    double sum = 0.0;
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            double l, r;
            delay.process(in[f], -in[f], 528, 700, 1.0, 0.5, f * (1.0 / frames), l, r);
            sum += l + r;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * frames);
}

void TwoChains(benchmark::State& state) {
    benchmark::DoNotOptimize(rate);
    fxparams::nothing defaults;
    fxops::state_count counter(2, true, rate);
    describe(defaults, counter);
    std::vector<double> state_a(counter.total, 0.0), state_b(counter.total, 0.0);
    const std::vector<double> values_a{0.0, 0.0, 0.0, 1.0}, values_b{0.0, 0.003, 0.0005, 0.5};
    const auto in = input();
    double sum = 0.0;
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            fxparams::param_vals pa(values_a.data());
            fxops::stereo a(in[f], -in[f], rate, state_a.data());
            describe(pa, a);
            fxparams::param_vals pb(values_b.data());
            fxops::stereo b(in[f], -in[f], rate, state_b.data());
            describe(pb, b);
            const double w = f * (1.0 / frames);
            sum += b.values[0] * w + a.values[0] * (1.0 - w) + b.values[1] * w +
                   a.values[1] * (1.0 - w);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * frames);
}

BENCHMARK(Baseline);
BENCHMARK(TwoChains);

} // namespace

int main(int argc, char** argv) {
    return tovrin::bench::run_with_ratios(argc, argv, "Baseline");
}
