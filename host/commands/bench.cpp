/*
 * Measures how fast one plug-in, or two in turn, processes generated noise. Each Subject loads and
 * starts its plug-in and fills a one-second noise buffer per input channel. It then runs windows
 * of that buffer through process in fixed blocks and times the calls with a steady clock.
 * run_bench sizes the rounds and runs an uncounted warm-up. It then resets the counters,
 * alternates the plug-ins round by round, and prints each real-time factor and their ratio.
 */
#include "commands/bench.h"

#include "hosting/plugin_instance.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <vector>

namespace tovrin_host {

namespace {
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

struct Subject {
    LoadedPlugin plugin;
    std::vector<std::vector<double>> in, out;
    std::vector<const double*> in_ptr;
    std::vector<double*> out_ptr;
    double busy_seconds = 0.0;
    std::int64_t frames = 0;

    bool prepare(const std::string& bundle, std::string& error) {
        if (!plugin.load(bundle, error))
            return false;
        PluginInstance& p = *plugin.instance;
        p.set_main_channels(2); // when refused, the plug-in's own arrangement is used
        if (!p.start(kRate, kBlock, 32, false, error))
            return false;
        // One second of deterministic noise at -6 dBFS, cycled.
        std::uint32_t seed = 12345;
        in.assign(static_cast<size_t>(p.main_input_channels()), std::vector<double>(48000));
        for (auto& channel : in)
            for (double& x : channel) {
                seed = seed * 1664525u + 1013904223u;
                // The linear congruential step leaves 24 bits after the shift; dividing by 2^24
                // gives [0, 1), and subtracting 0.5 gives noise peaking at 0.5.
                x = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
            }
        out.assign(static_cast<size_t>(p.main_output_channels()), std::vector<double>(kBlock));
        for (auto& c : out)
            out_ptr.push_back(c.data());
        // Input pointers are re-aimed for each block; the output buffers stay fixed, one block
        // long.
        in_ptr.resize(in.size());
        return true;
    }

    bool run(std::int64_t frames_to_run, std::string& error) {
        const auto begin = std::chrono::steady_clock::now();
        for (std::int64_t done = 0; done < frames_to_run; done += kBlock) {
            // Wrapping at 48000 − 512 keeps every block inside the buffer: the largest offset,
            // 47487, plus 512 frames ends at 47999.
            const size_t offset = static_cast<size_t>((frames + done) % (48000 - kBlock));
            for (size_t c = 0; c < in.size(); ++c)
                in_ptr[c] = in[c].data() + offset;
            if (!plugin.instance->process(in_ptr.data(), out_ptr.data(), kBlock, nullptr)) {
                error = "plug-in \"" + plugin.instance->class_name() + "\" failed to process audio";
                return false;
            }
        }
        busy_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frames += frames_to_run;
        return true;
    }

    // Audio seconds over processing seconds; above 1 the plug-in runs faster than real time.
    double realtime_factor() const { return frames / kRate / busy_seconds; }
};
} // namespace

bool run_bench(const BenchOptions& options, std::ostream& out, std::string& error) {
    Subject a, b;
    const bool versus = !options.versus.empty();
    if (!a.prepare(options.bundle, error) || (versus && !b.prepare(options.versus, error)))
        return false;
    const int rounds = options.rounds > 0 ? options.rounds : 1;
    // Rounds the per-round length down to whole blocks, with at least one block. For example, 20 s
    // in 10 rounds is 96000 frames, which is cut to 187 blocks, or 95744 frames.
    const std::int64_t per_round = std::max<std::int64_t>(
        kBlock, static_cast<std::int64_t>(options.seconds * kRate / rounds) / kBlock * kBlock);
    // One warm-up round each, not counted.
    if (!a.run(per_round, error) || (versus && !b.run(per_round, error)))
        return false;
    // The warm-up's time and frames are dropped, so only the counted rounds enter the factor.
    a.busy_seconds = b.busy_seconds = 0.0;
    a.frames = b.frames = 0;
    for (int r = 0; r < rounds; ++r)
        if (!a.run(per_round, error) || (versus && !b.run(per_round, error)))
            return false;

    out << std::fixed << std::setprecision(1);
    const auto report = [&](const char* label, const Subject& s) {
        out << label << " \"" << s.plugin.instance->class_name() << "\": real-time factor "
            << s.realtime_factor() << " (" << s.frames / kRate << " s of audio, "
            << s.plugin.instance->main_input_channels() << " channels at 48000 Hz in " << kBlock
            << "-frame blocks, processed in " << std::setprecision(3) << s.busy_seconds << " s)\n"
            << std::setprecision(1);
    };
    report("plug-in", a);
    if (versus) {
        report("versus ", b);
        out << std::setprecision(3) << "ratio: " << a.realtime_factor() / b.realtime_factor()
            << " (real-time factor of the first over the second; above 1 the first is faster)\n";
    }
    return true;
}

} // namespace tovrin_host
