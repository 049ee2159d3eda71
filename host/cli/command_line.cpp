/*
 * Turns the program's arguments into a CommandLine. The first word picks the command, and the loop
 * then matches each later word against the options that command accepts, storing values in that
 * command's part of the result. Words that are not options are collected as positionals and
 * checked against the command's expected count only after every option has been read, so options
 * and positionals may be mixed in any order. Every error returns false with a one-line message in
 * error and leaves result partly filled. All numbers are read through read_quantity, so every
 * value follows one rule.
 */
#include "cli/command_line.h"

#include "console/quantity_text.h"

#include <cmath>

namespace tovrin_host {

// The parser below does not read this text, so it must be kept in step with the option branches by
// hand.
const char* const kUsage =
    "usage:\n"
    "  tovrin-host info BUNDLE [--rate HZ] [--preset FILE]\n"
    "  tovrin-host render BUNDLE IN OUT [--preset FILE] [--set NAME=TEXT ...]\n"
    "                     [--automate NAME@SECONDS=TEXT ...] [--save-preset FILE]\n"
    "                     [--block N] [--precision 32|64] [--no-compensate] [--no-progress]\n"
    "  tovrin-host preset BUNDLE OUT [--preset FILE] [--set NAME=TEXT ...]\n"
    "  tovrin-host bench BUNDLE [--vs OTHER_BUNDLE] [--seconds S]\n"
    "  tovrin-host demo BUNDLE [--dir FOLDER] [--set NAME=TEXT ...]\n"
    "  tovrin-host gui BUNDLE [--preset FILE] [--set NAME=TEXT ...] [--save-preset FILE]\n"
    "                  [--scale F] [--display NAME]\n"
    "  tovrin-host snapshot BUNDLE OUT.png [--size WxH] [--scale F] [--preset FILE]\n"
    "                       [--set NAME=TEXT ...] [--display NAME]\n"
    "  tovrin-host align REFERENCE TRACK [TRACK ...] [--from S] [--to S] [--channel N|mix]\n"
    "                    [--max-lag MS] [--save-preset OUT.vstpreset] [--render OUT|DIR]\n"
    "                    [--presets DIR] [--json FILE|-] [--temperature C] [--bundle BUNDLE]\n"
    "                    [--no-progress]\n"
    "  tovrin-host moduleinfo BUNDLE [OUT.json]\n"
    "  tovrin-host --version\n";

namespace {
// A whole-string decimal number, by the rule of every value the tool reads.
bool to_number(const std::string& text, double& value) {
    const auto number = read_quantity(text);
    // value is assigned only on success, so a failed parse leaves the caller's variable as it was.
    if (number)
        value = *number;
    return number.has_value();
}

bool to_integer(const std::string& text, long low, long high, int& value) {
    double v = 0.0;
    // Rejects fractions and values out of range: "2.5" fails, and for the range 1 to 16384 so does
    // "0"; both range ends count as inside.
    if (!to_number(text, v) || v != std::floor(v) || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}
} // namespace

// "WxH" (or "W×H") with whole positive numbers up to 16384.
bool parse_size(const std::string& text, int& width, int& height) {
    // A lowercase x is tried first, then the multiplication sign; skip is that sign's length in
    // bytes, so the height starts right after it.
    size_t split = text.find('x');
    size_t skip = 1;
    if (split == std::string::npos) {
        split = text.find("\u00d7");
        skip = std::string("\u00d7").size();
    }
    if (split == std::string::npos)
        return false;
    // "800x600" gives 800 and 600; an empty side or a side above 16384 fails.
    return to_integer(text.substr(0, split), 1, 16384, width) &&
           to_integer(text.substr(split + skip), 1, 16384, height);
}

bool parse_setting(const std::string& arg, ParameterSetting& setting, std::string& error) {
    // Splits at the first '=', so TEXT may itself contain '=': "Mix=a=b" gives name "Mix" and text
    // "a=b"; an empty name is refused, but an empty text is not.
    const size_t equals = arg.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = "--set expects NAME=TEXT, got \"" + arg + "\"";
        return false;
    }
    setting = {arg.substr(0, equals), arg.substr(equals + 1)};
    return true;
}

bool parse_automation(const std::string& arg, AutomationPoint& point, std::string& error) {
    const size_t equals = arg.find('=');
    const size_t at = equals == std::string::npos ? std::string::npos : arg.rfind('@', equals);
    // The time is read as values are: a number, optionally followed by its unit ("1.5 s").
    const auto seconds =
        at == std::string::npos
            ? std::nullopt
            : read_quantity(std::string_view(arg).substr(at + 1, equals - at - 1), "s");
    // at == 0 means an empty name; a missing '@' or '=' leaves seconds empty.
    if (at == 0 || !seconds || *seconds < 0.0) {
        error = "--automate expects NAME@SECONDS=TEXT with SECONDS ≥ 0, got \"" + arg + "\"";
        return false;
    }
    point = {arg.substr(0, at), *seconds, arg.substr(equals + 1)};
    return true;
}

bool parse_command_line(const std::vector<std::string>& args, CommandLine& result,
                        std::string& error) {
    // No arguments at all, or any of the three help words as the first, mean help; anything after
    // them is ignored.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        result.command = CommandLine::Command::help;
        return true;
    }
    // --version counts only on its own; followed by anything, it falls through to the general
    // parse and fails there.
    if (args[0] == "--version" && args.size() == 1) {
        result.command = CommandLine::Command::version;
        return true;
    }
    const std::string& command = args[0];
    const bool window_command = command == "gui" || command == "snapshot";
    // Refers to the GuiOptions that the window options fill: gui's own, or the one inside snapshot
    // for every other command; it is used only when window_command holds.
    GuiOptions& gui = command == "gui" ? result.gui : result.snapshot.gui;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Whether another word follows that can serve as this option's value.
        const bool has_value = i + 1 < args.size();
        // Advancing i consumes the value, so it is never read as an option or a positional; after
        // the call args[i] is that value, which the error messages quote.
        const auto value = [&]() -> const std::string& { return args[++i]; };
        const auto needs_value = [&]() {
            error = arg + " needs a value";
            return false;
        };
        // Each branch tests the option name and the command together, so one option can fill
        // different fields per command, and an option given to the wrong command falls through to
        // the unknown-option error.
        if (arg == "--set" && (command == "render" || command == "demo" || command == "preset")) {
            if (!has_value)
                return needs_value();
            // Repeated --set options accumulate in order, while single-valued options given twice
            // keep the last value.
            ParameterSetting setting;
            if (!parse_setting(value(), setting, error))
                return false;
            (command == "render"   ? result.render.settings
             : command == "preset" ? result.preset.settings
                                   : result.demo.settings)
                .push_back(setting);
        } else if (arg == "--preset" &&
                   (command == "render" || command == "preset" || command == "info")) {
            if (!has_value)
                return needs_value();
            (command == "render"   ? result.render.preset
             : command == "preset" ? result.preset.preset
                                   : result.info_preset) = value();
        } else if (arg == "--save-preset" && command == "render") {
            if (!has_value)
                return needs_value();
            result.render.save_preset = value();
        } else if (arg == "--preset" && window_command) {
            if (!has_value)
                return needs_value();
            gui.preset = value();
        } else if (arg == "--save-preset" && command == "gui") {
            if (!has_value)
                return needs_value();
            result.gui.save_preset = value();
        } else if (arg == "--set" && window_command) {
            if (!has_value)
                return needs_value();
            ParameterSetting setting;
            if (!parse_setting(value(), setting, error))
                return false;
            gui.settings.push_back(setting);
        } else if (arg == "--scale" && window_command) {
            if (!has_value)
                return needs_value();
            if (!to_number(value(), gui.scale) || gui.scale < 0.25 || gui.scale > 8.0) {
                error = "--scale expects a factor from 0.25 to 8, got \"" + args[i] + "\"";
                return false;
            }
        } else if (arg == "--display" && window_command) {
            if (!has_value)
                return needs_value();
            gui.display = value();
        } else if (arg == "--size" && command == "snapshot") {
            if (!has_value)
                return needs_value();
            if (!parse_size(value(), result.snapshot.width, result.snapshot.height)) {
                error = "--size expects WIDTHxHEIGHT in pixels, got \"" + args[i] + "\"";
                return false;
            }
        } else if (arg == "--automate" && command == "render") {
            if (!has_value)
                return needs_value();
            AutomationPoint point;
            if (!parse_automation(value(), point, error))
                return false;
            result.render.automation.push_back(point);
        } else if (arg == "--block" && command == "render") {
            if (!has_value)
                return needs_value();
            if (!to_integer(value(), 1, 65536, result.render.block)) {
                error = "--block expects a frame count from 1 to 65536, got \"" + args[i] + "\"";
                return false;
            }
        } else if (arg == "--precision" && command == "render") {
            if (!has_value)
                return needs_value();
            const std::string& p = value();
            if (p != "32" && p != "64") {
                error = "--precision expects 32 or 64, got \"" + p + "\"";
                return false;
            }
            // Only the exact texts "32" and "64" pass, so "32.0" is refused here even though other
            // numbers go through read_quantity.
            result.render.precision = p == "32" ? 32 : 64;
        } else if (arg == "--no-compensate" && command == "render") {
            result.render.compensate = false;
        } else if (arg == "--no-progress" && command == "render") {
            result.render.progress = false;
        } else if (arg == "--rate" && command == "info") {
            if (!has_value)
                return needs_value();
            if (!to_number(value(), result.info_rate) || result.info_rate <= 0.0) {
                error = "--rate expects a sample rate in Hz, got \"" + args[i] + "\"";
                return false;
            }
        } else if (arg == "--vs" && command == "bench") {
            if (!has_value)
                return needs_value();
            result.bench.versus = value();
        } else if (arg == "--seconds" && command == "bench") {
            if (!has_value)
                return needs_value();
            // The duration must be above zero, so "0" is refused.
            if (!to_number(value(), result.bench.seconds) || result.bench.seconds <= 0.0) {
                error = "--seconds expects a positive duration, got \"" + args[i] + "\"";
                return false;
            }
        } else if (arg == "--dir" && command == "demo") {
            if (!has_value)
                return needs_value();
            result.demo.folder = value();
        } else if ((arg == "--from" || arg == "--to") && command == "align") {
            if (!has_value)
                return needs_value();
            double seconds = 0.0;
            if (!to_number(value(), seconds) || seconds < 0.0) {
                error = arg + " expects a time in seconds ≥ 0, got \"" + args[i] + "\"";
                return false;
            }
            if (arg == "--from")
                result.align.from = seconds;
            else
                result.align.to = seconds;
        } else if (arg == "--max-lag" && command == "align") {
            if (!has_value)
                return needs_value();
            if (!to_number(value(), result.align.max_lag_ms) || result.align.max_lag_ms < 1.0 ||
                result.align.max_lag_ms > kLongestSearchMs) {
                error = "--max-lag expects milliseconds from 1 to " +
                        std::to_string(static_cast<int>(kLongestSearchMs)) + ", got \"" + args[i] +
                        "\"";
                return false;
            }
        } else if (arg == "--temperature" && command == "align") {
            if (!has_value)
                return needs_value();
            // Temperatures outside -50 to 60 are refused; the bounds themselves pass.
            if (!to_number(value(), result.align.temperature) || result.align.temperature < -50.0 ||
                result.align.temperature > 60.0) {
                error =
                    "--temperature expects degrees Celsius from -50 to 60, got \"" + args[i] + "\"";
                return false;
            }
        } else if (arg == "--channel" && command == "align") {
            if (!has_value)
                return needs_value();
            const std::string& channel = value();
            // "mix" is stored as channel 0; numbered channels run from 1 to 64, so 0 cannot be
            // given as a number.
            if (channel == "mix") {
                result.align.channel = 0;
            } else if (!to_integer(channel, 1, 64, result.align.channel)) {
                error =
                    "--channel expects a channel number from 1 or \"mix\", got \"" + channel + "\"";
                return false;
            }
        } else if ((arg == "--save-preset" || arg == "--render" || arg == "--bundle" ||
                    arg == "--presets" || arg == "--json") &&
                   command == "align") {
            // The five options share this branch and differ only in which align field takes the
            // value; --bundle is the one that falls to the last field.
            if (!has_value)
                return needs_value();
            (arg == "--save-preset" ? result.align.save_preset
             : arg == "--render"    ? result.align.render_output
             : arg == "--presets"   ? result.align.presets
             : arg == "--json"      ? result.align.json
                                    : result.align.bundle) = value();
        } else if (arg == "--no-progress" && command == "align") {
            result.align.progress = false;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            error = "unknown option " + arg + " for " + command;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // Returns true on an exact count; otherwise the message names the command and the expected
    // words, such as "render expects BUNDLE IN OUT".
    const auto expect = [&](size_t count, const char* what) {
        if (positional.size() == count)
            return true;
        error = command + " expects " + what;
        return false;
    };
    if (command == "info") {
        // The command is recorded before its positionals are checked, so it is set even when false
        // is returned.
        result.command = CommandLine::Command::info;
        if (!expect(1, "BUNDLE"))
            return false;
        result.info_bundle = positional[0];
    } else if (command == "render") {
        result.command = CommandLine::Command::render;
        if (!expect(3, "BUNDLE IN OUT"))
            return false;
        // Positionals keep their order: bundle first, then input, then output.
        result.render.bundle = positional[0];
        result.render.input = positional[1];
        result.render.output = positional[2];
    } else if (command == "preset") {
        result.command = CommandLine::Command::preset;
        if (!expect(2, "BUNDLE OUT"))
            return false;
        result.preset.bundle = positional[0];
        result.preset.output = positional[1];
    } else if (command == "bench") {
        result.command = CommandLine::Command::bench;
        if (!expect(1, "BUNDLE"))
            return false;
        result.bench.bundle = positional[0];
    } else if (command == "demo") {
        result.command = CommandLine::Command::demo;
        if (!expect(1, "BUNDLE"))
            return false;
        result.demo.bundle = positional[0];
    } else if (command == "gui") {
        result.command = CommandLine::Command::gui;
        if (!expect(1, "BUNDLE"))
            return false;
        result.gui.bundle = positional[0];
    } else if (command == "snapshot") {
        result.command = CommandLine::Command::snapshot;
        if (!expect(2, "BUNDLE OUT.png"))
            return false;
        result.snapshot.gui.bundle = positional[0];
        result.snapshot.output = positional[1];
    } else if (command == "align") {
        result.command = CommandLine::Command::align;
        // Needs the reference plus at least one track; every further positional is another track.
        if (positional.size() < 2) {
            error = "align expects REFERENCE TRACK [TRACK ...]";
            return false;
        }
        result.align.reference = positional[0];
        result.align.tracks.assign(positional.begin() + 1, positional.end());
        // Runs after the tracks are stored, since table() is called on the completed align
        // options; a single-file --save-preset is refused when it holds.
        if (!result.align.save_preset.empty() && result.align.table()) {
            error = "--save-preset writes one TRACK's preset; with several, use --presets DIR";
            return false;
        }
        // Checked only when --to was given; equal times are refused too, as with --from 5 --to 5.
        if (result.align.to && *result.align.to <= result.align.from) {
            error = "--to must lie after --from";
            return false;
        }
    } else if (command == "moduleinfo") {
        result.command = CommandLine::Command::moduleinfo;
        // One positional passes directly; any other count must be exactly two, so zero or three
        // give "moduleinfo expects BUNDLE [OUT.json]".
        if (positional.size() != 1 && !expect(2, "BUNDLE [OUT.json]"))
            return false;
        result.moduleinfo_bundle = positional[0];
        // Left empty when OUT.json is not given.
        result.moduleinfo_output = positional.size() == 2 ? positional[1] : "";
    } else {
        // An unknown first word is reported only here, after the loop, so an error met while
        // reading its options, such as an unknown option, is reported first.
        error = "unknown command \"" + command +
                "\" (info, render, preset, bench, demo, align, gui, snapshot, moduleinfo)";
        return false;
    }
    return true;
}

} // namespace tovrin_host
