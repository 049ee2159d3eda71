// Cost of measuring the offset of a 5-minute stereo pair at 48 kHz, per stereo frame of the
// pair, against reading the same pair without measuring it. The pair is generated as it is
// read (noise, the track 301 frames late), so that no file system or codec is timed and
// memory stays small.
#include "align.h"
#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr std::int64_t kFrames = static_cast<std::int64_t>(5 * 60 * kRate);
constexpr std::int64_t kLag = 301;

// Stereo noise as a function of the frame index, shifted by `lag`.
class GeneratedReader : public tovrin_host::AudioReader {
public:
    explicit GeneratedReader(std::int64_t lag) : lag_(lag) {}
    const tovrin_host::AudioFormat& format() const override { return format_; }
    std::int64_t frames() const override { return kFrames; }
    std::int64_t read(double* interleaved, std::int64_t count) override {
        const std::int64_t n = std::min(count, kFrames - position_);
        for (std::int64_t f = 0; f < n; ++f, ++position_) {
            interleaved[2 * f] = noise(2 * (position_ - lag_));
            interleaved[2 * f + 1] = noise(2 * (position_ - lag_) + 1);
        }
        return n;
    }

private:
    static double noise(std::int64_t index) {
        std::uint64_t x = static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 32;
        return static_cast<double>(x >> 11) / 9007199254740992.0 - 0.5;
    }
    tovrin_host::AudioFormat format_{kRate, 2, tovrin_host::SampleFormat::float32};
    std::int64_t lag_;
    std::int64_t position_ = 0;
};

void ReadPair(benchmark::State& state) {
    std::vector<double> block(2 * 8192);
    double sum = 0.0;
    for (auto _ : state) {
        GeneratedReader reference(0), track(kLag);
        for (auto* reader : {&reference, &track})
            while (const std::int64_t got = reader->read(block.data(), 8192))
                sum += block[static_cast<size_t>(2 * got - 1)];
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void MeasurePair(benchmark::State& state) {
    for (auto _ : state) {
        GeneratedReader reference(0), track(kLag);
        tovrin_host::Alignment result;
        std::string error;
        if (!tovrin_host::measure_alignment(reference, track, {}, result, error) ||
            result.lag != kLag)
            state.SkipWithError("wrong lag");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(ReadPair)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasurePair)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tovrin::bench::run_with_ratios(argc, argv, "ReadPair");
}
