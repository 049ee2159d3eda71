// The tool's command line: which command to run and its options.
#pragma once

#include "commands/align.h"
#include "commands/bench.h"
#include "commands/demo.h"
#include "commands/gui.h"
#include "commands/preset_command.h"
#include "commands/render.h"
#include "commands/snapshot.h"

#include <string>
#include <vector>

namespace tovrin_host {

struct CommandLine {
    enum class Command {
        help,
        info,
        render,
        preset,
        bench,
        demo,
        align,
        gui,
        snapshot,
        moduleinfo,
        version
    } command = Command::help;
    std::string info_bundle;
    double info_rate = 48000.0;
    std::string info_preset;
    std::string moduleinfo_bundle;
    std::string moduleinfo_output; // empty: standard output
    PresetOptions preset;
    RenderOptions render;
    BenchOptions bench;
    DemoOptions demo;
    GuiOptions gui;
    SnapshotOptions snapshot;
    AlignOptions align;
};

// Parses the arguments after the program name. False with a one-line error on a bad command
// line.
bool parse_command_line(const std::vector<std::string>& args, CommandLine& result,
                        std::string& error);

// "NAME=TEXT" into a setting; "NAME@SECONDS=TEXT" into an automation point.
bool parse_setting(const std::string& arg, ParameterSetting& setting, std::string& error);
bool parse_automation(const std::string& arg, AutomationPoint& point, std::string& error);

extern const char* const kUsage;

} // namespace tovrin_host
