// The host driving a third-party plug-in from Debian (a mono delay): nothing here is specific
// to our own plug-in.
#include "audio/audio_fixture.h"
#include "commands/render.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace {

constexpr int kClickAt = 1000;

class ThirdParty : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(THIRD_PARTY_BUNDLE))
            GTEST_SKIP() << THIRD_PARTY_BUNDLE << " is not installed (scripts/setup installs it)";
        Audio click{{48000.0, 1, SampleFormat::float32}, std::vector<double>(48000, 0.0)};
        click.samples[kClickAt] = 0.5;
        write_audio(folder.file("click.wav"), click);
        options.bundle = THIRD_PARTY_BUNDLE;
        options.input = folder.file("click.wav");
        options.output = folder.file("out.wav");
    }

    bool run() {
        std::ostringstream log;
        RenderResult result;
        return render(options, log, result, error);
    }

    TempFolder folder;
    RenderOptions options;
    std::string error;
};

} // namespace

// Settings typed as text reach the plug-in: all dry returns the input, all wet returns it
// 10 ms (480 frames) later.
TEST_F(ThirdParty, RendersWithSettings) {
    options.settings = {{"Time", "10"}, {"Dry/Wet", "0"}, {"LPF", "20000"}};
    ASSERT_TRUE(run()) << error;
    const Audio dry = read_audio(options.output);
    const Audio input = read_audio(options.input);
    EXPECT_EQ(dry.format.channels, 1);
    EXPECT_EQ(dry.samples, input.samples);

    options.settings[1].text = "1";
    ASSERT_TRUE(run()) << error;
    const Audio wet = read_audio(options.output);
    ASSERT_EQ(wet.frames(), input.frames());
    std::int64_t peak = 0;
    for (std::int64_t f = 0; f < wet.frames(); ++f)
        if (std::fabs(wet.at(f, 0)) > std::fabs(wet.at(peak, 0)))
            peak = f;
    EXPECT_NEAR(peak, kClickAt + 480, 4);
    EXPECT_LT(std::fabs(wet.at(kClickAt, 0)), 1e-6);
}

// An automation point switches from dry to wet at its time, not before.
TEST_F(ThirdParty, AutomationArrivesAtItsTime) {
    options.settings = {{"Time", "10"}, {"Dry/Wet", "0"}};
    options.automation = {{"Dry/Wet", 0.5, "1"}};
    ASSERT_TRUE(run()) << error;
    const Audio out = read_audio(options.output);
    EXPECT_EQ(out.at(kClickAt, 0), 0.5);
    for (std::int64_t f = 0; f < 24000; ++f) {
        if (f != kClickAt) {
            ASSERT_EQ(out.at(f, 0), 0.0) << f;
        }
    }
}

// Bad input: a one-line error naming the cause, and an existing output is left as it was.
TEST_F(ThirdParty, RefusesBadInputAndKeepsTheOutput) {
    std::ofstream(options.output) << "keep";
    Audio stereo{{48000.0, 2, SampleFormat::float32}, std::vector<double>(200, 0.0)};
    write_audio(folder.file("stereo.wav"), stereo);
    const struct {
        std::string input;
        std::vector<ParameterSetting> settings;
        std::vector<AutomationPoint> automation;
        const char* message;
    } cases[] = {
        {folder.file("click.wav"), {{"Colour", "1"}}, {}, "unknown parameter \"Colour\""},
        {folder.file("click.wav"), {{"Delaytime", "1"}}, {}, "read-only"},
        // Strict numbers against the range and unit the plug-in reports.
        {folder.file("click.wav"), {{"Time", "1e1"}}, {}, "a number within 1...8000 ms"},
        {folder.file("click.wav"), {{"Invert", "yes"}}, {}, "a switch"},
        {folder.file("click.wav"), {}, {{"Time", 5.0, "1"}}, "outside the file"},
        {folder.file("stereo.wav"), {}, {}, "cannot process 2-channel audio"},
        {folder.file("missing.wav"), {}, {}, "missing.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        options.input = c.input;
        options.settings = c.settings;
        options.automation = c.automation;
        EXPECT_FALSE(run());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        std::ifstream kept(options.output);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    }
    // The unknown-name error lists the names that can be set.
    options.input = folder.file("click.wav");
    options.settings = {{"Colour", "1"}};
    options.automation.clear();
    EXPECT_FALSE(run());
    EXPECT_NE(error.find("\"Dry/Wet\""), std::string::npos) << error;
}

// A preset of the third-party plug-in: made from settings, it sounds as the settings do, and
// the plug-in's own class ID is checked.
TEST_F(ThirdParty, PresetSoundsAsItsSettings) {
    options.settings = {{"Time", "10"}, {"Dry/Wet", "1"}, {"LPF", "20000"}};
    options.save_preset = folder.file("zam.vstpreset");
    ASSERT_TRUE(run()) << error;
    const Audio typed = read_audio(options.output);

    options.settings.clear();
    options.preset = options.save_preset;
    options.save_preset = folder.file("again.vstpreset");
    ASSERT_TRUE(run()) << error;
    EXPECT_EQ(read_audio(options.output).samples, typed.samples);
    std::ifstream first(options.preset, std::ios::binary),
        second(options.save_preset, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}),
              std::string(std::istreambuf_iterator<char>(second), {}));
}
