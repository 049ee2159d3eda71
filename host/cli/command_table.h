// Every command of the tool with its operands, options and one example: the one source of the
// usage, each command's --help and the man page.
#pragma once

#include <string>
#include <vector>

namespace tovrin_host {

struct OptionSpec {
    const char* name;        // "--max-lag"
    const char* value;       // what follows it ("MS"); empty for a switch
    const char* meaning;     // what it does, with its unit
    const char* fallback;    // the default; empty when there is none to state
    bool repeatable = false; // may be given more than once
};

struct CommandSpec {
    const char* name;     // "align"; "--version" for the version
    const char* operands; // "REFERENCE TRACK [TRACK ...]"
    const char* summary;  // what the command does, one or two sentences
    std::vector<OptionSpec> options;
    const char* example; // one command line, after "tovrin-host "
};

// The commands in the order the usage lists them.
const std::vector<CommandSpec>& command_table();

// The command named `name`, or null.
const CommandSpec* find_command(const std::string& name);

// `command`'s option named `name`, or null.
const OptionSpec* find_option(const CommandSpec& command, const std::string& name);

// "tovrin-host align REFERENCE TRACK [TRACK ...] [--from S] ...", wrapped at `width` columns
// with continuation lines indented under the operands.
std::string synopsis(const CommandSpec& command, size_t width = 96);

// Every command's synopsis under "usage:".
std::string usage_text();

// One command's help: the synopsis, the summary, each option with its meaning and default,
// and the example.
std::string command_help(const CommandSpec& command);

} // namespace tovrin_host
