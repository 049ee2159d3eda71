/*
 * Checks parse_command_line, which fills a CommandLine from an argument vector and returns false
 * with a reason in the error string when it cannot. The command field says which block holds the
 * options: render, align, preset, gui or snapshot, with info keeping its preset at the top level.
 * The rejection table checks only that the error contains a phrase, so those phrases are part of
 * what the tests pin down. A CommandLine reused across calls is refilled each time, and its
 * command switches to the latest one.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

using namespace tovrin_host;

TEST(CommandLine, ParsesARenderWithEveryOption) {
    CommandLine c;
    std::string error;
    // --set and --automate may repeat. Each occurrence adds one entry in the order given, which is
    // why the indices below follow the argument order: "Offset@1s=3" is automation[2].
    ASSERT_TRUE(parse_command_line({"render", "b.vst3", "in.wav", "out.wav", "--set", "Offset=-3.5",
                                    "--automate", "Gain@1.25=-1", "--automate", "a@b@0.5=x=y",
                                    "--automate", "Offset@1s=3", "--automate", "Offset@2.5 s=3 ms",
                                    "--block", "64", "--precision", "64", "--no-compensate"},
                                   c, error))
        << error;
    EXPECT_EQ(c.command, CommandLine::Command::render);
    EXPECT_EQ(c.render.bundle, "b.vst3");
    EXPECT_EQ(c.render.output, "out.wav");
    ASSERT_EQ(c.render.settings.size(), 1u);
    EXPECT_EQ(c.render.settings[0].name, "Offset");
    EXPECT_EQ(c.render.settings[0].text, "-3.5");
    ASSERT_EQ(c.render.automation.size(), 4u);
    EXPECT_EQ(c.render.automation[0].name, "Gain");
    // Exact comparison is fine here because 1.25 is exactly representable in a double, so the
    // parsed value must equal it bit for bit.
    EXPECT_EQ(c.render.automation[0].seconds, 1.25);
    EXPECT_EQ(c.render.automation[0].text, "-1");
    // The name may hold '@' and the text '=': the time is after the last '@' before the first '='.
    EXPECT_EQ(c.render.automation[1].name, "a@b");
    EXPECT_EQ(c.render.automation[1].text, "x=y");
    // The time is read by the rule of values, with its own unit: seconds.
    EXPECT_EQ(c.render.automation[2].seconds, 1.0);
    EXPECT_EQ(c.render.automation[3].seconds, 2.5);
    // Only the time is parsed. The text after the first '=' is kept as written, space and unit
    // included, for the parameter to read.
    EXPECT_EQ(c.render.automation[3].text, "3 ms");
    // --block must be a positive decimal integer: the table rejects "0", "1.5" and "0x10".
    // --precision accepts 64, while 16 is rejected.
    EXPECT_EQ(c.render.block, 64);
    EXPECT_EQ(c.render.precision, 64);
    // --no-compensate takes no value and turns compensation off.
    EXPECT_FALSE(c.render.compensate);
}

TEST(CommandLine, ParsesAnAlignWithEveryOption) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(
        parse_command_line({"align", "ref.wav", "track.wav", "--from", "1.5", "--to", "20",
                            "--channel", "2", "--save-preset", "p.vstpreset", "--render", "out.wav",
                            "--bundle", "b.vst3", "--no-progress", "--max-lag", "250"},
                           c, error))
        << error;
    EXPECT_EQ(c.command, CommandLine::Command::align);
    EXPECT_EQ(c.align.reference, "ref.wav");
    // Tracks are positional arguments after the reference, so a single track still becomes a
    // one-element vector.
    EXPECT_EQ(c.align.tracks, std::vector<std::string>{"track.wav"});
    EXPECT_EQ(c.align.from, 1.5);
    // to is optional. Comparing it with 20.0 checks that it holds a value and that the value is
    // 20.
    EXPECT_EQ(c.align.to, 20.0);
    EXPECT_EQ(c.align.channel, 2);
    EXPECT_EQ(c.align.save_preset, "p.vstpreset");
    EXPECT_EQ(c.align.render_output, "out.wav");
    EXPECT_EQ(c.align.bundle, "b.vst3");
    EXPECT_FALSE(c.align.progress);
    EXPECT_EQ(c.align.max_lag_ms, 250.0);
    CommandLine defaults;
    // The word "mix" gives channel 0. The table rejects "--channel 0" as text, so 0 is reachable
    // only through "mix", and numbered channels start at 1.
    ASSERT_TRUE(parse_command_line({"align", "a", "b", "--channel", "mix"}, defaults, error));
    EXPECT_EQ(defaults.align.channel, 0);
    EXPECT_EQ(defaults.align.from, 0.0);
    // Without --to the range stays open (to is empty), from starts at 0 and the search reach is
    // 100 ms.
    EXPECT_FALSE(defaults.align.to);
    EXPECT_EQ(defaults.align.max_lag_ms, 100.0);
    CommandLine several;
    // With more than one track, presets go to a folder through --presets: the table rejects
    // --save-preset here. "--json -" is stored as "-" unchanged, and a temperature of -5 passes
    // where 100 is refused.
    ASSERT_TRUE(parse_command_line({"align", "ref.wav", "a.wav", "b.wav", "--presets", "p",
                                    "--render", "r", "--json", "-", "--temperature", "-5"},
                                   several, error))
        << error;
    EXPECT_EQ(several.align.tracks, (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(several.align.presets, "p");
    EXPECT_EQ(several.align.render_output, "r");
    EXPECT_EQ(several.align.json, "-");
    EXPECT_EQ(several.align.temperature, -5.0);
}

TEST(CommandLine, ParsesPresetOptions) {
    CommandLine c;
    std::string error;
    // render takes both a preset to load and one to save.
    ASSERT_TRUE(parse_command_line(
        {"render", "b", "i", "o", "--preset", "p.vstpreset", "--save-preset", "q.vstpreset"}, c,
        error))
        << error;
    EXPECT_EQ(c.render.preset, "p.vstpreset");
    EXPECT_EQ(c.render.save_preset, "q.vstpreset");
    // c is reused from the render parse above; the command switches to preset and its own block is
    // filled.
    ASSERT_TRUE(parse_command_line(
        {"preset", "b", "out.vstpreset", "--preset", "p", "--set", "Gain=-1"}, c, error))
        << error;
    EXPECT_EQ(c.command, CommandLine::Command::preset);
    EXPECT_EQ(c.preset.bundle, "b");
    EXPECT_EQ(c.preset.output, "out.vstpreset");
    EXPECT_EQ(c.preset.preset, "p");
    ASSERT_EQ(c.preset.settings.size(), 1u);
    EXPECT_EQ(c.preset.settings[0].text, "-1");
    // info takes --preset too but stores it in info_preset, outside any command block.
    ASSERT_TRUE(parse_command_line({"info", "b", "--preset", "p"}, c, error)) << error;
    EXPECT_EQ(c.info_preset, "p");
}

TEST(CommandLine, RejectsBadArgumentsWithTheReason) {
    // Each case pairs the arguments with a phrase that the error must contain. It need not be the
    // whole message, so the checks survive rewording around the phrase.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"render", "b", "in"}, "expects BUNDLE IN OUT"},
        {{"render", "b", "i", "o", "--set", "Offset"}, "NAME=TEXT"},
        {{"render", "b", "i", "o", "--set"}, "needs a value"},
        {{"render", "b", "i", "o", "--automate", "Gain=1"}, "NAME@SECONDS=TEXT"},
        {{"render", "b", "i", "o", "--automate", "Gain@-1=1"}, "NAME@SECONDS=TEXT"},
        {{"render", "b", "i", "o", "--automate", "Gain@1ms=1"}, "NAME@SECONDS=TEXT"},
        {{"render", "b", "i", "o", "--automate", "Gain@1,5=1"}, "NAME@SECONDS=TEXT"},
        {{"render", "b", "i", "o", "--automate", "Gain@1e1=1"}, "NAME@SECONDS=TEXT"},
        {{"render", "b", "i", "o", "--block", "0x10"}, "--block"},
        {{"snapshot", "b", "o.png", "--scale", "inf"}, "--scale"},
        {{"render", "b", "i", "o", "--block", "0"}, "--block"},
        {{"render", "b", "i", "o", "--block", "1.5"}, "--block"},
        {{"render", "b", "i", "o", "--precision", "16"}, "--precision"},
        {{"info", "b", "--vs", "c"}, "unknown option --vs"},
        {{"info", "b", "--rate", "-5"}, "--rate"},
        {{"mix", "b"}, "unknown command"},
        {{"align", "a"}, "expects REFERENCE TRACK"},
        {{"align", "a", "b", "c", "--save-preset", "p.vstpreset"}, "use --presets DIR"},
        {{"align", "a", "b", "--temperature", "100"}, "--temperature"},
        {{"align", "a", "b", "--channel", "0"}, "--channel"},
        {{"align", "a", "b", "--channel", "left"}, "--channel"},
        {{"align", "a", "b", "--from", "-1"}, "--from"},
        {{"align", "a", "b", "--to", "x"}, "--to"},
        {{"align", "a", "b", "--from", "2", "--to", "1"}, "--to must lie after --from"},
        {{"align", "a", "b", "--render"}, "needs a value"},
        {{"align", "a", "b", "--max-lag", "0"}, "--max-lag expects milliseconds from 1 to 2000"},
        {{"align", "a", "b", "--max-lag", "5000"}, "--max-lag"},
        {{"align", "a", "b", "--set", "Gain=1"}, "unknown option --set"},
        {{"preset", "b"}, "expects BUNDLE OUT"},
        {{"preset", "b", "o", "--save-preset", "p"}, "unknown option --save-preset"},
        {{"render", "b", "i", "o", "--preset"}, "needs a value"},
    };
    // Several cases share a first argument, so the trace adds the expected phrase to tell failures
    // apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.message);
        CommandLine result;
        std::string error;
        EXPECT_FALSE(parse_command_line(c.args, result, error));
        // Limits the table relies on: --max-lag allows 1 to 2000 ms, --to must lie after --from,
        // and an option valid for one command (--set, --save-preset) is "unknown" for another.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// gui and snapshot share the window options. A snapshot keeps them in a nested gui block and adds
// its own --size.
TEST(CommandLine, ParsesTheWindowCommandsWithPresets) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(parse_command_line({"gui", "b", "--preset", "in.vstpreset", "--set", "Gain=-1",
                                    "--save-preset", "out.vstpreset", "--scale", "2"},
                                   c, error))
        << error;
    EXPECT_EQ(c.command, CommandLine::Command::gui);
    EXPECT_EQ(c.gui.preset, "in.vstpreset");
    EXPECT_EQ(c.gui.save_preset, "out.vstpreset");
    ASSERT_EQ(c.gui.settings.size(), 1u);
    // --scale "2" reads as 2.0, while "inf" is rejected for snapshot in the table.
    EXPECT_EQ(c.gui.scale, 2.0);
    ASSERT_TRUE(parse_command_line(
        {"snapshot", "b", "o.png", "--preset", "p.vstpreset", "--size", "328x572"}, c, error))
        << error;
    EXPECT_EQ(c.command, CommandLine::Command::snapshot);
    EXPECT_EQ(c.snapshot.gui.preset, "p.vstpreset");
    // "328x572" splits at the 'x' into width and height; only the width is checked here.
    EXPECT_EQ(c.snapshot.width, 328);
    // A failed parse on a CommandLine that already holds a successful result still returns false,
    // with the reason.
    EXPECT_FALSE(parse_command_line({"snapshot", "b", "o.png", "--save-preset", "p"}, c, error));
    EXPECT_NE(error.find("unknown option --save-preset"), std::string::npos) << error;
}
