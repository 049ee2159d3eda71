// Cost of measuring the offset of a 5-minute stereo pair at 48 kHz, per stereo frame of the
// pair, against reading the same pair without measuring it; and of a reference with eight
// tracks in one run, per frame of the reference. The files are generated as they are read
// (noise, each track a few hundred frames late), so that no file system or codec is timed.
// Before the timings, the peak memory of each measurement is taken in a fresh process of
// this program (Linux: its maximum resident set). Times are wall-clock times, since the tracks
// are measured on every core.
#include "commands/align.h"
#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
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

constexpr int kTracks = 8;

// A reference and `tracks` tracks, track t late by 301 − 67 t frames; true when every lag is
// found.
bool measure_tracks(int tracks) {
    GeneratedReader reference(0);
    std::vector<std::unique_ptr<GeneratedReader>> readers;
    std::vector<tovrin_host::NamedTrack> named;
    for (int t = 0; t < tracks; ++t) {
        readers.push_back(std::make_unique<GeneratedReader>(kLag - 67 * t));
        named.push_back({readers.back().get(), "TRACK " + std::to_string(t + 1)});
    }
    std::vector<tovrin_host::TrackAlignment> results;
    std::string error;
    if (!tovrin_host::measure_alignments(reference, "REFERENCE", named, {}, results, error))
        return false;
    for (int t = 0; t < tracks; ++t)
        if (results[static_cast<size_t>(t)].alignment.lag != kLag - 67 * t)
            return false;
    return true;
}

void MeasureEightTracks(benchmark::State& state) {
    for (auto _ : state)
        if (!measure_tracks(kTracks))
            state.SkipWithError("wrong lag");
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(ReadPair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MeasurePair)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MeasureEightTracks)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a fresh process of this program run as `--peak-memory TRACKS` took: its peak resident
// memory (kB) and its processor time on every core (seconds); zeros on failure.
struct ChildCost {
    long peak_kb = 0;
    double cpu_seconds = 0.0;
};

ChildCost child_cost(const char* program, int tracks) {
    const std::string count = std::to_string(tracks);
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, "--peak-memory", count.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
        return measure_tracks(std::atoi(argv[2])) ? 0 : 1;
    const ChildCost pair = child_cost("/proc/self/exe", 1);
    const ChildCost eight = child_cost("/proc/self/exe", kTracks);
    std::printf("peak memory: a pair %.1f MB, a reference and %d tracks %.1f MB (x %.2f)\n",
                pair.peak_kb / 1024.0, kTracks, eight.peak_kb / 1024.0,
                pair.peak_kb > 0 ? static_cast<double>(eight.peak_kb) / pair.peak_kb : 0.0);
    std::printf("processor time on all cores: a pair %.2f s, a reference and %d tracks %.2f s "
                "(x %.2f)\n",
                pair.cpu_seconds, kTracks, eight.cpu_seconds,
                pair.cpu_seconds > 0 ? eight.cpu_seconds / pair.cpu_seconds : 0.0);
    return tovrin::bench::run_with_ratios(argc, argv, "ReadPair");
}
