/*
 * Writes a stereo click track and renders it through a plug-in with the render command. It then
 * finds the first click in the output and prints the plug-in's reported latency beside the
 * measured shift of that click from where it was written. first_sample_above tells a file that
 * cannot be opened apart from one without a click by returning a different negative value.
 */
#include "commands/demo.h"

#include "audio/audio_file.h"

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <vector>

namespace tovrin_host {

namespace {
constexpr double kRate = 48000.0;
constexpr double kClick = 0.8;
constexpr long long kFirstClick = 12000; // 0.25 s
constexpr long long kClickSpacing = 24000;
constexpr long long kLength = 96000; // 2 s

bool write_click_track(const std::string& path, std::string& error) {
    auto writer = create_audio_writer(path, {kRate, 2, SampleFormat::float32}, error);
    if (!writer)
        return false;
    std::vector<double> frames(static_cast<size_t>(kLength) * 2, 0.0);
    // Clicks land on both channels at frames 12000, 36000, 60000 and 84000; every other sample
    // stays zero.
    for (long long f = kFirstClick; f < kLength; f += kClickSpacing)
        frames[static_cast<size_t>(2 * f)] = frames[static_cast<size_t>(2 * f + 1)] = kClick;
    if (!writer->write(frames.data(), kLength)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return writer->finish(error);
}
} // namespace

long long first_sample_above(const std::string& path, double threshold, std::string& error) {
    auto reader = open_audio_reader(path, error);
    // -2 marks a failed open, so the caller can tell it apart from -1, no click found.
    if (!reader)
        return -2;
    const int channels = reader->format().channels;
    std::vector<double> block(4096 * static_cast<size_t>(channels));
    long long position = 0;
    for (std::int64_t got; (got = reader->read(block.data(), 4096)) > 0; position += got)
        for (std::int64_t f = 0; f < got; ++f)
            if (std::fabs(block[static_cast<size_t>(f * channels)]) >= threshold)
                return position + f;
    return -1;
}

bool run_demo(const DemoOptions& options, std::ostream& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::u8path(options.folder), ec);
    const std::string input = (fs::u8path(options.folder) / "click.wav").u8string();
    const std::string output = (fs::u8path(options.folder) / "click-rendered.wav").u8string();
    if (!write_click_track(input, error))
        return false;

    RenderOptions render_options;
    render_options.bundle = options.bundle;
    render_options.input = input;
    render_options.output = output;
    render_options.settings = options.settings;
    // Without settings given, Offset=3.3 is rendered.
    if (render_options.settings.empty())
        render_options.settings.push_back({"Offset", "3.3"});
    out << "click track: " << input << " (48000 Hz stereo, clicks every 0.5 s from sample "
        << kFirstClick << ")\nsettings:";
    for (const auto& s : render_options.settings)
        out << " " << s.name << "=" << s.text;
    out << "\n";
    RenderResult result;
    if (!render(render_options, out, result, error))
        return false;
    // The threshold is half the click height, 0.4.
    const long long found = first_sample_above(output, kClick * 0.5, error);
    // Only an open failure, -2, stops the command; no click found is reported below.
    if (found < -1)
        return false;
    out << "rendered: " << output << "\n";
    out << "reported latency: " << result.latency << " samples (" << std::fixed
        << std::setprecision(3) << result.latency * 1000.0 / kRate << " ms)\n";
    if (found < 0) {
        out << "measured shift: no click found in the compensated output\n";
        return true;
    }
    // The shift is measured against where the first click was written: a click found at 12144
    // gives +144 samples, 3.000 ms at 48 kHz.
    const long long shift = found - kFirstClick;
    out << "measured shift after latency compensation: " << std::showpos << shift << " samples ("
        << shift * 1000.0 / kRate << " ms)" << std::noshowpos << "\n";
    return true;
}

} // namespace tovrin_host
