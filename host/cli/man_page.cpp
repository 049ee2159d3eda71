/*
 * Writes the roff man page from the command and exit-status tables, so its synopsis, commands,
 * options, defaults, examples and exit codes use the same wording as the tool's own help. roff
 * escapes table text so it prints literally, and bold_italic sets a name with an optional italic
 * value. man_page appends the sections in a fixed order: NAME, SYNOPSIS, DESCRIPTION, COMMANDS,
 * ENVIRONMENT, EXIT STATUS and FILES.
 */
#include "cli/man_page.h"

#include "cli/command_table.h"
#include "cli/exit_status.h"

#include <string>

namespace tovrin_host {

namespace {
// Text as roff shows it literally: backslashes and hyphens escaped, no line taken for a
// request.
std::string roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Backslash becomes \e, roff's printable escape character, and a hyphen becomes \- so
        // option names such as --preset render as ASCII minus signs.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A line starting with '.' or '\'' would be read as a request; the zero-width \& in front
    // prevents that. Only the string's first character is checked, since the table's texts are
    // single lines.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// A bold name and its italic value on one line, as a tag or a synopsis line.
std::string bold_italic(const std::string& name, const std::string& value) {
    if (value.empty())
        return ".B " + roff(name) + "\n";
    // .BI alternates bold and italic arguments. Quoting keeps the trailing space inside the bold
    // part, e.g. .BI "\-\-rate " "HZ".
    return ".BI \"" + roff(name) + " \" \"" + roff(value) + "\"\n";
}

std::string command_heading(const CommandSpec& command) {
    return bold_italic(std::string("tovrin-host ") + command.name, command.operands);
}

const char* const kDescription =
    ".SH DESCRIPTION\n"
    ".B tovrin-host\n"
    "loads a VST 3 plug-in bundle (a\n"
    ".I .vst3\n"
    "folder, such as\n"
    ".IR /usr/lib/vst3/tovrin.vst3 )\n"
    "as a host does and works with it without a DAW.\n"
    "It was written for the Tovrin effect and its tests, and works with other\n"
    "VST 3 plug-ins too.\n"
    "Errors are reported as one line on standard error with a non\\-zero exit status;\n"
    "a wrong option adds where to find the command's help.\n";

const char* const kEnvironment =
    ".SH ENVIRONMENT\n"
    ".TP\n"
    ".B TOVRIN_VST3_PATH\n"
    "The folders in which a command that needs Tovrin and names no bundle looks for\n"
    ".IR tovrin.vst3 ,\n"
    "separated by\n"
    ".B :\n"
    "(on Windows\n"
    ".BR ; ),\n"
    "in place of the system's VST 3 folders: on Linux\n"
    ".IR ~/.vst3 ,\n"
    ".I /usr/lib/vst3\n"
    "and\n"
    ".IR /usr/local/lib/vst3 ,\n"
    "on Windows\n"
    ".I %LOCALAPPDATA%\\ePrograms\\eCommon\\eVST3\n"
    "and the Common Files folder's\n"
    ".IR VST3 .\n"
    "The folder of tovrin\\-host itself is searched first either way.\n"
    "A bundle counts only when its class ID is Tovrin's.\n";

const char* const kFiles = ".SH FILES\n"
                           ".TP\n"
                           ".I /usr/lib/vst3/tovrin.vst3\n"
                           "The Tovrin plug-in bundle.\n"
                           ".TP\n"
                           ".I ~/.vst3\n"
                           "The user's own VST 3 plug-ins.\n";
} // namespace

std::string man_page() {
    std::string page = ".TH TOVRIN-HOST 1 \"\" \"Tovrin\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "tovrin-host \\- command-line VST 3 host for offline work with plug-ins\n"
                       ".SH SYNOPSIS\n";
    for (const CommandSpec& command : command_table()) {
        page += command_heading(command);
        // .RI alternates roman and italic, giving "[options]" with the word in italic.
        if (!command.options.empty())
            page += ".RI [ options ]\n";
        // .br ends the line so each command's synopsis stands on its own line.
        page += ".br\n";
    }
    page += kDescription;
    page += ".SH COMMANDS\n";
    for (const CommandSpec& command : command_table()) {
        page += ".TP\n" + command_heading(command) + roff(command.summary) + "\n";
        // .RS and .RE indent the option paragraphs under the command's tag; both depend on the
        // same condition, so they always pair.
        if (!command.options.empty())
            page += ".RS\n";
        for (const OptionSpec& option : command.options) {
            page += ".TP\n" + bold_italic(option.name, option.value) + roff(option.meaning);
            if (option.repeatable)
                page += "; repeatable";
            if (*option.fallback)
                page += std::string(" (default: ") + roff(option.fallback) + ")";
            page += "\n";
        }
        if (!command.options.empty())
            page += ".RE\n";
        // .nf and .fi stop filling, so the example stays on one unjoined line.
        page += ".IP\nExample:\n.nf\n" + roff(std::string("tovrin-host ") + command.example) +
                "\n.fi\n";
    }
    page += kEnvironment;
    page += ".SH \"EXIT STATUS\"\n";
    for (const ExitStatusRow& row : exit_status_table())
        page += ".TP\n.B " + std::to_string(row.code) + "\n" + roff(row.meaning) + "\n";
    page += kFiles;
    return page;
}

} // namespace tovrin_host
