// End to end through the real plug-in binary, loaded by the host as any bundle is: the
// compensated output is the input shifted by the offset alone, Gain -1 inverts, Bypass
// returns the input, an automated change cross-fades linearly over 50 ms, and (on Linux) the
// Windows build under Wine produces the same samples.
#include "audio/audio_fixture.h"
#include "commands/render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace {

// Deterministic noise in -0.5 … 0.5, exactly representable in 32-bit float, different per
// channel.
Audio noise(double rate, int channels, std::int64_t frames) {
    Audio audio{{rate, channels, SampleFormat::float32}, {}};
    std::uint32_t seed = 2024;
    for (std::int64_t i = 0; i < frames * channels; ++i) {
        seed = seed * 1664525u + 1013904223u;
        audio.samples.push_back(
            static_cast<double>(static_cast<float>((seed >> 8) / 16777216.0 - 0.5)));
    }
    return audio;
}

// Single-sample clicks, left and right of different sign and level.
Audio clicks(double rate, std::int64_t frames) {
    Audio audio{{rate, 2, SampleFormat::float32},
                std::vector<double>(static_cast<size_t>(frames * 2))};
    for (std::int64_t f = frames / 8; f < frames; f += frames / 4) {
        audio.samples[static_cast<size_t>(2 * f)] = 0.5;
        audio.samples[static_cast<size_t>(2 * f + 1)] = -0.25;
    }
    return audio;
}

// The delay in frames beyond the latency for typed Offset and Fine Offset texts (ms): the
// normalized value the text gives, back to seconds, plus the 11 ms centre, to whole frames
// (floored with a ten-thousandth of a frame to spare).
std::int64_t expected_shift(double rate, double offset_ms, double fine_ms) {
    const double n_offset = std::clamp((offset_ms * 0.001 + 0.01) / 0.02, 0.0, 1.0);
    const double n_fine = std::clamp((fine_ms * 0.001 + 0.001) / 0.002, 0.0, 1.0);
    const double offset = 0.02 * n_offset + -0.01;
    const double fine = 0.002 * n_fine + -0.001;
    const double t = (fine + offset) + 0.011;
    return static_cast<std::int64_t>(std::floor(rate * t + 1e-4)) -
           static_cast<std::int64_t>(std::floor(0.011 * rate + 1e-4));
}

// out[f] must equal gain × in[f − shift] (0 outside the input) on every channel.
void expect_shifted(const Audio& in, const Audio& out, std::int64_t shift, double gain) {
    ASSERT_EQ(out.frames(), in.frames());
    ASSERT_EQ(out.format.channels, in.format.channels);
    for (std::int64_t f = 0; f < out.frames(); ++f)
        for (int c = 0; c < in.format.channels; ++c) {
            const std::int64_t source = f - shift;
            const double want = source >= 0 && source < in.frames() ? gain * in.at(source, c) : 0.0;
            ASSERT_EQ(out.at(f, c), static_cast<double>(static_cast<float>(want)))
                << "frame " << f << " channel " << c;
        }
}

class TovrinEndToEnd : public ::testing::Test {
protected:
    RenderResult run(const Audio& input, const std::vector<ParameterSetting>& settings,
                     const std::vector<AutomationPoint>& automation = {}, int precision = 32) {
        write_audio(folder.file("in.wav"), input);
        RenderOptions options;
        options.bundle = tovrin_bundle_folder();
        options.input = folder.file("in.wav");
        options.output = folder.file("out.wav");
        options.settings = settings;
        options.automation = automation;
        options.precision = precision;
        std::ostringstream log;
        RenderResult result;
        std::string error;
        EXPECT_TRUE(render(options, log, result, error)) << error;
        output = read_audio(options.output);
        messages = log.str();
        return result;
    }

    TempFolder folder;
    Audio output;
    std::string messages;
};

} // namespace

TEST_F(TovrinEndToEnd, ClickTrackIsShiftedByTheOffsetAlone) {
    const struct {
        double rate;
        double offset_ms, fine_ms;
        int precision;
    } cases[] = {
        {48000, 0, 0, 32},
        {48000, 2.7, 0, 32},
        {48000, -3.5, 0.4, 32},
        {48000, 10, 1, 32},
        {48000, -10, -1, 32},
        {48000, -10, 0, 32},
        {44100, 5, -0.3, 32},
        {96000, -7.2, 0.9, 64},
        // 171.99 samples, but 172 with the 485.1 of the 11 ms centre: the shown shift is the heard
        // one
        {44100, 3.9, 0, 32},
    };
    for (const auto& c : cases) {
        std::ostringstream name;
        name << c.rate << " Hz, Offset " << c.offset_ms << ", Fine " << c.fine_ms << ", "
             << c.precision << "-bit";
        SCOPED_TRACE(name.str());
        std::ostringstream offset, fine;
        offset << c.offset_ms;
        fine << c.fine_ms;
        const Audio input = clicks(c.rate, static_cast<std::int64_t>(c.rate / 2));
        const RenderResult result =
            run(input, {{"Offset", offset.str()}, {"Fine Offset", fine.str()}}, {}, c.precision);
        EXPECT_EQ(result.latency, static_cast<std::uint32_t>(std::floor(0.011 * c.rate + 1e-4)));
        EXPECT_NE(messages.find("latency: " + std::to_string(result.latency) + " samples"),
                  std::string::npos);
        const std::int64_t shift = expected_shift(c.rate, c.offset_ms, c.fine_ms);
        expect_shifted(input, output, shift, 1.0);
        EXPECT_NE(messages.find("shift after latency compensation: " + std::to_string(shift) +
                                " samples at " + name.str().substr(0, name.str().find(' ')) +
                                " Hz\n"),
                  std::string::npos)
            << messages;
    }
}

TEST_F(TovrinEndToEnd, GainMinusOneInvertsAndBypassReturnsTheInput) {
    const Audio input = noise(48000, 2, 24000);
    run(input, {{"Gain", "-1"}});
    expect_shifted(input, output, 0, -1.0);
    // Bypass wins over every other setting: exactly the input, sample for sample.
    run(input, {{"Offset", "6"}, {"Gain", "0.3"}, {"Bypass", "on"}});
    expect_shifted(input, output, 0, 1.0);
}

TEST_F(TovrinEndToEnd, MonoFileRunsAsDualMonoAndComesBackMono) {
    const Audio input = noise(48000, 1, 12000);
    run(input, {{"Offset", "-2"}});
    EXPECT_NE(messages.find("dual mono"), std::string::npos) << messages;
    expect_shifted(input, output, expected_shift(48000, -2, 0), 1.0);
}

// A Gain change from 1 to -1 on a constant input: the output moves linearly from +0.5 to -0.5
// over 2400 frames starting at the block that carries the change, then stays.
TEST_F(TovrinEndToEnd, AutomatedChangeCrossFadesLinearlyOver50Ms) {
    constexpr std::int64_t kChange = 47 * 512; // a block boundary at the default block size
    constexpr std::int64_t kFade = 2400;
    Audio input{{48000, 2, SampleFormat::float32}, std::vector<double>(2 * 48000, 0.5)};
    run(input, {}, {{"Gain", kChange / 48000.0, "-1"}});
    const std::int64_t start = kChange - 528; // the compensated position of the change
    ASSERT_EQ(output.frames(), input.frames());
    for (std::int64_t f = 0; f < output.frames() - 528; ++f) {
        double want = 0.5;
        if (f >= start + kFade)
            want = -0.5;
        else if (f >= start) {
            const double w = static_cast<double>(f - start) * (1.0 / kFade);
            want = -0.5 * w + 0.5 * (1.0 - w);
        }
        for (int c = 0; c < 2; ++c)
            ASSERT_NEAR(output.at(f, c), want, 1e-7) << "frame " << f;
    }
}

// A sample rate the plug-in refuses is a one-line error, and no output file appears.
TEST_F(TovrinEndToEnd, RefusedSampleRateIsAnError) {
    write_audio(folder.file("slow.wav"), {{1.0, 2, SampleFormat::float32}, std::vector<double>(8)});
    RenderOptions options;
    options.bundle = tovrin_bundle_folder();
    options.input = folder.file("slow.wav");
    options.output = folder.file("never.wav");
    std::ostringstream log;
    RenderResult result;
    std::string error;
    EXPECT_FALSE(render(options, log, result, error));
    EXPECT_NE(error.find("refuses to process at 1 Hz"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(options.output)));
}

#ifdef WIN_BUILD_DIR
// The Windows DLL, run by the Windows host under Wine, gives the same samples as the Linux
// binary for the same input and settings, in float and in integer PCM (where a gain that is not
// ±1 makes every sample a rounding), and the host shows the same applied values.
TEST_F(TovrinEndToEnd, WindowsBuildUnderWineIsBitIdentical) {
    const std::filesystem::path win = std::filesystem::u8path(WIN_BUILD_DIR);
    const auto host = win / "host" / "tovrin-host.exe";
    const auto bundle = win / "tovrin.vst3";
    if (!std::filesystem::exists(win / "CMakeCache.txt"))
        GTEST_SKIP() << "no Windows build tree at " << win << " (scripts/build win)";
    ASSERT_TRUE(std::filesystem::exists(host)) << host << " missing: build the Windows tree";
    ASSERT_TRUE(std::filesystem::exists(bundle)) << bundle << " missing: build the Windows tree";

    const struct {
        SampleFormat format;
        std::vector<ParameterSetting> settings;
        std::vector<AutomationPoint> automation;
        const char* shown; // a line both hosts print
    } cases[] = {
        {SampleFormat::float32,
         {{"Offset", "-3.5"}, {"Fine Offset", "0.3 ms"}, {"Gain", "-0.7"}},
         {{"Offset", 0.25, "4.2"}, {"Gain", 0.5, "0.9"}},
         "Offset -3.5 ms = -168 samples at 48000 Hz"},
        {SampleFormat::pcm16, {{"Gain", "0.3"}}, {}, "Gain 0.3"},
        {SampleFormat::pcm24, {{"Gain", "0.3"}, {"Offset", "30"}}, {}, "Offset 10 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(sample_format_name(c.format));
        Audio input = noise(48000, 2, 36000);
        input.format.sample_format = c.format;
        run(input, c.settings, c.automation);
        const Audio linux_output = output;
        ASSERT_EQ(linux_output.format.sample_format, c.format);
        EXPECT_NE(messages.find(c.shown), std::string::npos) << messages;

        // Wine sees the Unix root as drive Z:.
        const auto z = [](const std::string& path) { return "Z:" + path; };
        std::string command = std::string("\"") + WINE_RUN + "\" \"" + host.u8string() +
                              "\" render \"" + z(bundle.u8string()) + "\" \"" +
                              z(folder.file("in.wav")) + "\" \"" + z(folder.file("win.wav")) +
                              "\" --no-progress";
        for (const auto& s : c.settings)
            command += " --set \"" + s.name + "=" + s.text + "\"";
        for (const auto& a : c.automation) {
            std::ostringstream point;
            point << a.name << "@" << a.seconds << "=" << a.text;
            command += " --automate \"" + point.str() + "\"";
        }
        command += " > \"" + folder.file("win.log") + "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Audio windows_output = read_audio(folder.file("win.wav"));
        ASSERT_EQ(windows_output.format.sample_format, c.format);
        ASSERT_EQ(windows_output.frames(), linux_output.frames());
        std::int64_t differ = 0;
        for (size_t i = 0; i < linux_output.samples.size(); ++i)
            differ += windows_output.samples[i] != linux_output.samples[i];
        EXPECT_EQ(differ, 0) << "of " << linux_output.samples.size() << " samples";
        // Not trivially equal: the settings did change the signal.
        EXPECT_FALSE(linux_output.samples == read_audio(folder.file("in.wav")).samples);
        std::ifstream log(folder.file("win.log"));
        const std::string windows_messages{std::istreambuf_iterator<char>(log), {}};
        EXPECT_NE(windows_messages.find(c.shown), std::string::npos) << windows_messages;
    }
}
#endif
