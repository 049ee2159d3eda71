// End to end through the real plug-in: align measures a track against its reference, renders
// the track through Tovrin with the settings it found, and the rendered track lines up with
// the reference sample for sample, with the right polarity.
#include "align_signals.h"
#include "audio/audio_fixture.h"
#include "commands/align.h"
#include "commands/render.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;
using namespace tovrin::testing;

namespace {

// A stereo recording of speech-like sound and its copy `lag` frames late, times gain; samples
// rounded to 32-bit float so that the files hold them exactly.
void write_pair(const TempFolder& folder, double rate, int lag, double gain) {
    const std::int64_t frames = static_cast<std::int64_t>(rate * 0.75);
    const std::int64_t margin = 2000;
    Audio reference{{rate, 2, SampleFormat::float32}, {}};
    Audio track = reference;
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<double> base =
            speech_like(rate, frames + 2 * margin, 3u + static_cast<std::uint32_t>(channel));
        for (std::int64_t n = 0; n < frames; ++n) {
            const auto at = [&](std::int64_t i) {
                return static_cast<double>(static_cast<float>(0.5 * base[static_cast<size_t>(i)]));
            };
            reference.samples.push_back(at(margin + n));
            track.samples.push_back(gain * at(margin + n - lag));
        }
    }
    // Interleave: the loops above wrote channel after channel.
    const auto interleave = [frames](std::vector<double>& planar) {
        std::vector<double> out(planar.size());
        for (std::int64_t n = 0; n < frames; ++n)
            for (int c = 0; c < 2; ++c)
                out[static_cast<size_t>(n * 2 + c)] = planar[static_cast<size_t>(c * frames + n)];
        planar = out;
    };
    interleave(reference.samples);
    interleave(track.samples);
    write_audio(folder.file("reference.wav"), reference);
    write_audio(folder.file("track.wav"), track);
}

} // namespace

TEST(AlignEndToEnd, RenderedTrackLinesUpWithTheReference) {
    const struct {
        double rate;
        int lag;
        double gain;
        const char* lag_line;
    } cases[] = {
        {48000, 301, -1.0, "lag: +301 samples (6.271 ms): TRACK is late"},
        {44100, -485, 1.0, "lag: -485 samples (-10.998 ms): TRACK is early"},
        {96000, 1056, -1.0, "lag: +1056 samples (11.000 ms): TRACK is late"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, lag " + std::to_string(c.lag));
        TempFolder folder;
        write_pair(folder, c.rate, c.lag, c.gain);
        AlignOptions options;
        options.reference = folder.file("reference.wav");
        options.tracks = {folder.file("track.wav")};
        options.render_output = folder.file("aligned.wav");
        options.save_preset = folder.file("aligned.vstpreset");
        // Without --bundle the tool finds ours beside it or one folder up, as in the build
        // tree, where this test runs too.
        options.bundle = c.rate == 44100 ? "" : tovrin_bundle_folder();
        std::ostringstream log;
        std::string error;
        ASSERT_TRUE(run_align(options, log, log, error)) << error;
        EXPECT_NE(log.str().find(c.lag_line), std::string::npos) << log.str();
        EXPECT_NE(log.str().find(c.gain < 0 ? "polarity: inverted" : "polarity: same"),
                  std::string::npos)
            << log.str();

        // The shift is exact: every frame the track holds reappears at its reference frame.
        const Audio reference = read_audio(options.reference);
        const Audio aligned = read_audio(options.render_output);
        ASSERT_EQ(aligned.frames(), reference.frames());
        const std::int64_t first = std::max(0, -c.lag);
        const std::int64_t last = reference.frames() - std::max(0, c.lag);
        for (std::int64_t n = first; n < last; ++n)
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_EQ(aligned.at(n, channel), reference.at(n, channel))
                    << "frame " << n << " channel " << channel;

        // The saved preset carries the same settings: the track rendered through it alone
        // comes out identical.
        RenderOptions through_preset;
        through_preset.bundle = tovrin_bundle_folder();
        through_preset.input = options.tracks[0];
        through_preset.output = folder.file("from_preset.wav");
        through_preset.preset = options.save_preset;
        RenderResult rendered;
        ASSERT_TRUE(render(through_preset, log, rendered, error)) << error;
        const Audio from_preset = read_audio(through_preset.output);
        EXPECT_EQ(from_preset.samples, aligned.samples);

        // Measured again, the rendered track's correlation peak sits at lag 0, not inverted.
        AlignOptions again;
        again.reference = options.reference;
        again.tracks = {options.render_output};
        auto reference_reader = open_audio_reader(again.reference, error);
        auto aligned_reader = open_audio_reader(again.tracks[0], error);
        ASSERT_TRUE(reference_reader && aligned_reader) << error;
        Alignment check;
        ASSERT_TRUE(measure_alignment(*reference_reader, *aligned_reader, again, check, error))
            << error;
        EXPECT_EQ(check.lag, 0);
        EXPECT_FALSE(check.inverted);
        EXPECT_EQ(check.confidence, Confidence::clear);
    }
}

namespace {

// A take of a band's mix, `channels` channels at `rate`: the reference's sound `lag` frames
// late times gain, plus noise at noise_level; unrelated noise when gain is 0. As float files
// hold it.
Audio take(double rate, int channels, int lag, double gain, double noise_level) {
    const std::int64_t frames = static_cast<std::int64_t>(rate * 2.0);
    const std::int64_t margin = 4000;
    Audio audio{{rate, channels, SampleFormat::float32}, {}};
    std::vector<std::vector<double>> sounds;
    for (int c = 0; c < channels; ++c)
        sounds.push_back(gain == 0.0 ? white_noise(frames + 2 * margin, 77u + c)
                                     : music_like(rate, frames + 2 * margin, 5u + c));
    Noise noise(91u);
    for (std::int64_t n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c) {
            const double v =
                (gain == 0.0 ? 0.3 : gain) *
                    sounds[static_cast<size_t>(c)][static_cast<size_t>(margin + n - lag)] +
                noise_level * noise.next();
            audio.samples.push_back(static_cast<double>(static_cast<float>(v)));
        }
    return audio;
}

// A path as a JSON string holds it (Windows paths have backslashes).
std::string in_json(const std::string& path) {
    std::string out;
    for (const char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

} // namespace

// A reference and seven tracks in one run: within reach early and late, inverted, 30 dB down
// in noise, beyond reach, unrelated, at another rate. The table and the JSON say what became of
// each; presets and renders exist for the aligned tracks only, and every render lines up with
// the reference at lag 0 with its polarity put right.
TEST(AlignEndToEnd, SeveralTracksInOneRun) {
    TempFolder folder;
    const struct {
        const char* file;
        double rate;
        int channels, lag;
        double gain, noise;
        const char* verdict;
        const char* row; // what the table's row holds after the file name
    } tracks[] = {
        {"early.wav", 48000, 2, -200, 0.8, 0.0, "clear", "-200  -4.167  -142.9  same"},
        {"late.wav", 48000, 1, 350, 1.0, 0.0, "clear", "+350   7.292   250.1  same"},
        {"inverted.wav", 48000, 2, 100, -1.0, 0.0, "clear", "+100   2.083    71.5  inverted"},
        {"buried.wav", 48000, 2, -37, 0.0316, 0.003, "clear", "-37  -0.771   -26.4  same"},
        {"far.wav", 48000, 2, 1440, 1.0, 0.0, "beyond", "far.wav\" is 30.0 ms late: beyond"},
        {"unrelated.wav", 48000, 2, 0, 0.0, 0.0, "none", "no common sound found"},
        {"other-rate.wav", 44100, 2, 0, 1.0, 0.0, "error", "convert one to the other's rate"},
    };
    write_audio(folder.file("reference.wav"), take(48000, 2, 0, 1.0, 0.0));
    AlignOptions options;
    options.reference = folder.file("reference.wav");
    for (const auto& t : tracks) {
        write_audio(folder.file(t.file), take(t.rate, t.channels, t.lag, t.gain, t.noise));
        options.tracks.push_back(folder.file(t.file));
    }
    options.presets = folder.file("presets");
    options.render_output = folder.file("aligned");
    options.json = folder.file("report.json");
    options.bundle = tovrin_bundle_folder();
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(run_align(options, out, out, error));
    EXPECT_EQ(error, "3 of 7 tracks not aligned");

    std::istringstream table(out.str());
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line.rfind("track", 0), 0u) << line;
    std::ifstream json_file(options.json);
    std::string json_line;
    std::getline(json_file, json_line);
    EXPECT_EQ(json_line, "{\"reference\": \"" + in_json(options.reference) +
                             "\", \"rate\": 48000, "
                             "\"tracks\": [");
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.file);
        const std::string path = folder.file(t.file);
        ASSERT_TRUE(std::getline(table, line));
        EXPECT_EQ(line.rfind(path, 0), 0u) << line;
        EXPECT_NE(line.find(t.row), std::string::npos) << line;
        EXPECT_NE(line.find(t.verdict), std::string::npos) << line;
        ASSERT_TRUE(std::getline(json_file, json_line));
        EXPECT_EQ(json_line.find("{\"file\": \"" + in_json(path) + "\""), 2u) << json_line;
        EXPECT_NE(json_line.find("\"verdict\": \"" + std::string(t.verdict) + "\""),
                  std::string::npos)
            << json_line;

        const std::filesystem::path file = std::filesystem::u8path(t.file);
        const std::string preset =
            (std::filesystem::u8path(options.presets) / file.stem()).u8string() + ".vstpreset";
        const std::string rendered =
            (std::filesystem::u8path(options.render_output) / file).u8string();
        const bool aligned = std::string(t.verdict) == "clear";
        EXPECT_EQ(std::filesystem::exists(preset), aligned);
        EXPECT_EQ(std::filesystem::exists(rendered), aligned);
        if (!aligned) {
            EXPECT_NE(json_line.find("\"settings\": null, \"preset\": null, \"render\": null"),
                      std::string::npos)
                << json_line;
            continue;
        }
        EXPECT_NE(json_line.find("\"lag_samples\": " + std::to_string(t.lag) + ","),
                  std::string::npos)
            << json_line;
        EXPECT_NE(json_line.find(std::string("\"polarity\": \"") +
                                 (t.gain < 0 ? "inverted" : "normal") + "\""),
                  std::string::npos)
            << json_line;
        EXPECT_NE(json_line.find("\"preset\": \"" + in_json(preset) + "\", \"render\": \"" +
                                 in_json(rendered) + "\""),
                  std::string::npos)
            << json_line;
        auto reference_reader = open_audio_reader(options.reference, error);
        auto rendered_reader = open_audio_reader(rendered, error);
        ASSERT_TRUE(reference_reader && rendered_reader) << error;
        Alignment check;
        ASSERT_TRUE(measure_alignment(*reference_reader, *rendered_reader, {}, check, error))
            << error;
        EXPECT_EQ(check.lag, 0);
        EXPECT_FALSE(check.inverted);
    }
    EXPECT_FALSE(std::getline(json_file, json_line) &&
                 json_line.find("{\"file\"") != std::string::npos);

    // The report on standard output alone, the table beside it.
    AlignOptions to_out = options;
    to_out.tracks.resize(2);
    to_out.presets.clear();
    to_out.render_output.clear();
    to_out.json = "-";
    std::ostringstream report, log;
    EXPECT_TRUE(run_align(to_out, report, log, error)) << error;
    EXPECT_EQ(report.str().rfind("{\"reference\": ", 0), 0u) << report.str();
    EXPECT_EQ(log.str().rfind("track", 0), 0u) << log.str();
}
