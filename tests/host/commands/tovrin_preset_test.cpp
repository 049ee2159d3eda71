// Presets through the real plug-in binary: settings saved to a .vstpreset come back as the same
// sound and the same bytes, `info` shows them by name, and bad presets are refused with one
// line while every output stays as it was.
#include "audio/audio_fixture.h"
#include "commands/info.h"
#include "commands/preset_command.h"
#include "commands/render.h"
#include "hosting/preset_file.h"

#include <fstream>
#include <sstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace {

std::string contents_of(const std::string& path) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << bytes;
}

class TovrinPresets : public ::testing::Test {
protected:
    void SetUp() override {
        Audio input{{48000.0, 2, SampleFormat::float32}, {}};
        std::uint32_t seed = 7;
        for (int i = 0; i < 2 * 4800; ++i) {
            seed = seed * 1664525u + 1013904223u;
            input.samples.push_back(
                static_cast<double>(static_cast<float>((seed >> 8) / 16777216.0 - 0.5)));
        }
        write_audio(folder.file("in.wav"), input);
        options.bundle = tovrin_bundle_folder();
        options.input = folder.file("in.wav");
        options.output = folder.file("out.wav");
    }

    bool run() {
        std::ostringstream log;
        RenderResult result;
        return render(options, log, result, error);
    }

    bool make(const std::string& output, const std::vector<ParameterSetting>& settings,
              const std::string& from = {}) {
        std::ostringstream log;
        return make_preset({tovrin_bundle_folder(), output, from, settings}, log, error);
    }

    TempFolder folder;
    RenderOptions options;
    std::string error;
};

} // namespace

// A preset made from settings sounds as the settings do, and saving what was loaded gives the
// same bytes; --set applies on top of a preset.
TEST_F(TovrinPresets, RoundTripsSoundAndBytes) {
    const std::vector<ParameterSetting> settings = {
        {"Offset", "-5.5"}, {"Fine", "0.3"}, {"Gain", "-0.5"}, {"Bypass", "off"}};
    const std::string made = folder.file("made.vstpreset");
    ASSERT_TRUE(make(made, settings)) << error;

    options.settings = settings;
    options.save_preset = folder.file("saved.vstpreset");
    ASSERT_TRUE(run()) << error;
    const Audio typed = read_audio(options.output);
    EXPECT_EQ(contents_of(made), contents_of(options.save_preset));

    options.settings.clear();
    options.preset = made;
    options.save_preset = folder.file("again.vstpreset");
    ASSERT_TRUE(run()) << error;
    EXPECT_EQ(read_audio(options.output).samples, typed.samples);
    EXPECT_EQ(contents_of(made), contents_of(options.save_preset));

    options.settings = {{"Gain", "-1"}};
    options.save_preset.clear();
    ASSERT_TRUE(run()) << error;
    const Audio louder = read_audio(options.output);
    ASSERT_EQ(louder.samples.size(), typed.samples.size());
    for (std::size_t i = 0; i < typed.samples.size(); ++i)
        ASSERT_NEAR(louder.samples[i], 2.0 * typed.samples[i], 1e-6) << i;

    // A preset made from another one keeps what is not set again.
    const std::string derived = folder.file("derived.vstpreset");
    ASSERT_TRUE(make(derived, {{"Gain", "-0.5"}}, made)) << error;
    EXPECT_EQ(contents_of(made), contents_of(derived));
}

TEST_F(TovrinPresets, InfoShowsTheValuesByName) {
    const std::string made = folder.file("made.vstpreset");
    ASSERT_TRUE(make(made, {{"Offset", "2.5"}, {"Fine", "-0.3"}, {"Gain", "-1"}, {"Bypass", "on"}}))
        << error;
    std::ostringstream out;
    ASSERT_TRUE(print_info(tovrin_bundle_folder(), 48000.0, made, out, error)) << error;
    const std::string text = out.str();
    for (const char* line :
         {"  Bypass: on\n", "  Offset: 2.5 ms\n", "  Fine Offset: -0.3 ms\n", "  Gain: -1.00\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

// Bad presets: one line naming the cause; the audio output, the preset to save and the preset
// to make are all left as they were.
TEST_F(TovrinPresets, RefusesBadPresetsAndWritesNothing) {
    const std::string made = folder.file("made.vstpreset");
    ASSERT_TRUE(make(made, {{"Offset", "1"}})) << error;
    const std::string good = contents_of(made);
    const auto changed = [&](std::size_t at, const std::string& bytes) {
        std::string edited = good;
        edited.replace(at, bytes.size(), bytes);
        return edited;
    };
    // The component state starts right after the 48-byte header; the controller state is empty
    // and listed second. A controller state that ends early: 5 bytes appended to the file.
    const std::size_t controller_entry = good.size() - 20;
    std::string short_controller = good + std::string("\x01\x2c\x01\x00\x00", 5);
    for (int i = 0; i < 8; ++i) {
        short_controller[controller_entry + 4 + i] = static_cast<char>(good.size() >> (8 * i));
        short_controller[controller_entry + 12 + i] = static_cast<char>(i == 0 ? 5 : 0);
    }
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"another plug-in's", changed(8, "0123456789ABCDEF"), "is for class 0123456789ABCDEF"},
        {"truncated", good.substr(0, good.size() - 10), "truncated"},
        {"garbage", std::string(200, '\x7f'), "not a VST 3 preset"},
        {"component state of another version", changed(48, std::string("\x03", 1)),
         "refuses the component state"},
        {"controller state ending early", short_controller, "refuses the controller state"},
    };
    std::ofstream(options.output) << "keep";
    const std::string target = folder.file("target.vstpreset");
    std::ofstream(target) << "keep";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bad = folder.file("bad.vstpreset");
        put(bad, c.bytes);
        options.preset = bad;
        options.save_preset = target;
        EXPECT_FALSE(run());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(make(target, {}, bad));
        std::ostringstream out;
        EXPECT_FALSE(print_info(tovrin_bundle_folder(), 48000.0, bad, out, error));
        EXPECT_TRUE(out.str().empty());
        EXPECT_EQ(contents_of(options.output), "keep");
        EXPECT_EQ(contents_of(target), "keep");
    }
    // The other-plug-in message names our class too.
    put(folder.file("bad.vstpreset"), cases[0].bytes);
    EXPECT_FALSE(make(target, {}, folder.file("bad.vstpreset")));
    EXPECT_NE(error.find("not for plug-in \"Tovrin\" (class E17D4779550E4A5B9B35DC45D320595F)"),
              std::string::npos)
        << error;
    EXPECT_FALSE(make(target, {}, folder.file("missing.vstpreset")));
    EXPECT_NE(error.find("missing.vstpreset"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(target + ".partial"));
}
