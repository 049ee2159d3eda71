// The processor's `process` at 48 kHz, stereo, 512-frame blocks, 32- and 64-bit, steady and
// cross-fading, against two baselines: the hand-written ring-buffer delay doing the same work
// per frame (two taps, gains and mix), and the block-copy limit, one tap of a ring-buffer delay
// handled block-wise at the same sample size (what a steady delay computes, and nothing else).
#include "block_ring_delay.h"
#include "host_fakes.h"
#include "processor/plugin_processor.h"
#include "ratio_report.h"
#include "ring_delay.h"

#include <benchmark/benchmark.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using tovrin::testing::FakeChanges;
using tovrin::testing::StereoBlock;

namespace {

constexpr int block_frames = 512;

// One block of the baseline; kept out of line, like `process`, so that a profiler counts the
// two per block alike (valgrind --tool=callgrind: instructions per call).
[[gnu::noinline]] void baseline_block(tovrin::bench::RingDelay& delay, StereoBlock<float>& block,
                                      int& fade) {
    for (int f = 0; f < block_frames; ++f) {
        double l, r;
        const double w = (fade = (fade + 1) % 2400) * (1.0 / 2400);
        delay.process(block.in[0][f], block.in[1][f], 528, 700, 1.0, 0.5, w, l, r);
        block.out[0][f] = static_cast<float>(l);
        block.out[1][f] = static_cast<float>(r);
    }
}

void Baseline(benchmark::State& state) {
    tovrin::bench::RingDelay delay(1056);
    StereoBlock<float> block(block_frames);
    for (int i = 0; i < block_frames; ++i) {
        block.in[0][i] = block.in[1][i] = (i % 97) * 0.01f - 0.5f;
    }
    int fade = 0;
    for (auto _ : state) {
        baseline_block(delay, block, fade);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * block_frames);
}

// One block of the block-copy limit, out of line for the same reason.
template <typename Sample>
[[gnu::noinline]] void block_copy_block(tovrin::bench::BlockRingDelay& delay,
                                        StereoBlock<Sample>& block) {
    const Sample* const in[2] = {block.in[0].data(), block.in[1].data()};
    Sample* const out[2] = {block.out[0].data(), block.out[1].data()};
    delay.process(in, out, block_frames, 528, 0.5);
}

template <typename Sample> void BlockCopy(benchmark::State& state) {
    tovrin::bench::BlockRingDelay delay(1056);
    StereoBlock<Sample> block(block_frames);
    for (int i = 0; i < block_frames; ++i) {
        block.in[0][i] = block.in[1][i] = static_cast<Sample>((i % 97) * 0.01 - 0.5);
    }
    for (auto _ : state) {
        block_copy_block(delay, block);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * block_frames);
}

template <typename Sample> void Process(benchmark::State& state, bool fading) {
    auto* processor = new tovrin::PluginProcessor;
    processor->initialize(nullptr);
    ProcessSetup setup{kRealtime, sizeof(Sample) == 8 ? kSample64 : kSample32, block_frames,
                       48000.0};
    processor->setupProcessing(setup);
    processor->setActive(true);
    processor->setProcessing(true);
    StereoBlock<Sample> block(block_frames);
    for (int i = 0; i < block_frames; ++i) {
        block.in[0][i] = block.in[1][i] = static_cast<Sample>((i % 97) * 0.01 - 0.5);
    }
    FakeChanges changes;
    changes.set(1, 0.7).set(3, 0.4);
    auto with_change = block.data(&changes);
    auto without = block.data();
    for (auto _ : state) {
        // A change every block keeps a cross-fade running all the time.
        processor->process(fading ? with_change : without);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * block_frames);
    processor->terminate();
    processor->release();
}

BENCHMARK(Baseline);
void BlockCopy32(benchmark::State& state) {
    BlockCopy<float>(state);
}
void BlockCopy64(benchmark::State& state) {
    BlockCopy<double>(state);
}
BENCHMARK(BlockCopy32);
BENCHMARK(BlockCopy64);
void Steady32(benchmark::State& state) {
    Process<float>(state, false);
}
void Fading32(benchmark::State& state) {
    Process<float>(state, true);
}
void Steady64(benchmark::State& state) {
    Process<double>(state, false);
}
void Fading64(benchmark::State& state) {
    Process<double>(state, true);
}

BENCHMARK(Steady32);
BENCHMARK(Fading32);
BENCHMARK(Steady64);
BENCHMARK(Fading64);

} // namespace

int main(int argc, char** argv) {
    return tovrin::bench::run_with_ratios(argc, argv, {"Baseline", "BlockCopy32", "BlockCopy64"});
}
