/*
 * Holds every command's operands, options, defaults and example in one static table and turns it
 * into text. find_command and find_option search that table by name. synopsis lays out one
 * command's bracketed options, wrapped at a column width. usage_text and command_help then build
 * the overall usage and one command's help from those synopses and the table's wording. The table
 * is built on the first call and returned by reference, so the pointers the lookups return stay
 * valid for the rest of the program. wrapped breaks prose at spaces, and indented puts a prefix
 * before a block's first line and lines the others up under it.
 */
#include "cli/command_table.h"

namespace tovrin_host {

namespace {
// Options several commands share, worded once.
const OptionSpec kPreset = {"--preset", "FILE", "a .vstpreset loaded before the settings", ""};
// The trailing true marks the option repeatable, so synopsis shows it as "[--set NAME=TEXT ...]"
// and the help adds "; repeatable".
const OptionSpec kSet = {"--set", "NAME=TEXT",
                         "a parameter's value: a number, optionally followed by the "
                         "parameter's unit (\"Offset=-3.5 ms\"), or on/off for a switch",
                         "", true};
const OptionSpec kScale = {"--scale", "F", "the content scale factor, 0.25 to 8", "1"};
const OptionSpec kDisplay = {"--display", "NAME", "the X display to open the window on (Linux)",
                             "$DISPLAY"};
// An empty value makes this a switch, listed as "[--no-progress]" with nothing after the name.
const OptionSpec kNoProgress = {"--no-progress", "", "draws no progress bar",
                                "a bar while standard error is a terminal"};
} // namespace

const std::vector<CommandSpec>& command_table() {
    // A function-local static, built once on first use. The vector's order is the order in which
    // usage_text and the man page list the commands. info spells out its own --preset because its
    // meaning differs from kPreset's.
    static const std::vector<CommandSpec> table = {
        {"info",
         "BUNDLE",
         "Prints the factory, its classes, the audio effect's buses and parameters and its "
         "latency.",
         {{"--rate", "HZ", "the sample rate the latency is shown at, in Hz", "48000"},
          {"--preset", "FILE", "a .vstpreset whose values are shown by parameter name", ""}},
         "info /usr/lib/vst3/tovrin.vst3 --preset snare.vstpreset"},
        {"render",
         "BUNDLE IN OUT",
         "Renders the audio file IN through the plug-in into OUT (WAV, FLAC or AIFF on Linux, "
         "WAV on Windows), latency-compensated, and prints the values it applied.",
         {kPreset,
          kSet,
          {"--automate", "NAME@SECONDS=TEXT", "a value that takes effect SECONDS into the file", "",
           true},
          {"--save-preset", "FILE", "writes the settings used as a .vstpreset", ""},
          {"--block", "N", "frames per processing block, 1 to 65536", "512"},
          {"--precision", "32|64", "the processing's sample size in bits", "32"},
          {"--no-compensate", "", "keeps the plug-in's latency in OUT", "compensated"},
          kNoProgress},
         "render tovrin.vst3 close.wav close-moved.wav --set Offset=3.3"},
        {"preset",
         "BUNDLE OUT",
         "Writes a .vstpreset file OUT from typed values, optionally starting from another "
         "preset.",
         {kPreset, kSet},
         "preset tovrin.vst3 snare.vstpreset --set Offset=-2.5 --set Gain=-1"},
        {"bench",
         "BUNDLE",
         "Measures the plug-in's real-time factor, and its ratio to another plug-in.",
         {{"--vs", "OTHER_BUNDLE", "another plug-in, run in alternating rounds", ""},
          {"--seconds", "S", "audio processed per plug-in, in seconds", "20"}},
         "bench tovrin.vst3 --vs /usr/lib/vst3/ZamDelay.vst3"},
        {"demo",
         "BUNDLE",
         "Renders a generated click track through the plug-in and prints the reported latency "
         "and the shift measured after latency compensation; prints the folder it writes to.",
         {{"--dir", "FOLDER", "where click.wav and click-rendered.wav are written", "tovrin-demo"},
          {"--set", "NAME=TEXT", "a parameter's value, as for render", "Offset=3.3", true}},
         "demo tovrin.vst3 --dir /tmp/demo --set Offset=-2.5"},
        {"gui",
         "BUNDLE",
         "Opens the plug-in's editor in a window of its own and prints every edit.",
         {kPreset,
          kSet,
          {"--save-preset", "FILE", "writes the states as a .vstpreset when the window closes", ""},
          kScale,
          kDisplay},
         "gui tovrin.vst3 --set Offset=2"},
        {"snapshot",
         "BUNDLE OUT.png",
         "Opens the editor as gui does, waits until it has painted the whole window and saves "
         "it as a PNG picture; says so when the editor changed the size to keep its "
         "proportions. Needs a display (on a machine without one, a virtual screen such as "
         "Xvfb).",
         {{"--size", "WxH", "the window's size in pixels", "the editor's own"},
          kScale,
          kPreset,
          kSet,
          kDisplay},
         "snapshot tovrin.vst3 editor.png --size 328x572"},
        {"align",
         "REFERENCE TRACK [TRACK ...]",
         "Measures how much later or earlier each TRACK carries the same sound as REFERENCE and "
         "gives the Tovrin settings that line it up, one row per track with several.",
         {{"--from", "S", "where the measured range starts, seconds into every file", "0"},
          {"--to", "S", "where it ends, in seconds", "the end of the shorter file of each pair"},
          {"--channel", "N|mix", "the channel of every TRACK (and of REFERENCE), from 1",
           "mix, the mean of all"},
          {"--ref-channel", "N|mix", "REFERENCE's channel, from 1", "as --channel"},
          {"--max-lag", "MS", "lags searched either way, in milliseconds, 1 to 2000", "100"},
          {"--save-preset", "FILE", "writes the one TRACK's settings as a .vstpreset", ""},
          {"--presets", "DIR", "writes DIR/<track's name>.vstpreset for every aligned track", ""},
          {"--render", "OUT|DIR",
           "renders the aligned track into the file OUT (one TRACK) or each into DIR/<track's "
           "name>.wav (several)",
           ""},
          {"--json", "FILE|-", "writes the report as JSON (-: standard output)", ""},
          {"--temperature", "C", "the room's temperature for the path difference, in °C", "20"},
          {"--bundle", "BUNDLE", "the plug-in for presets and renders",
           "tovrin.vst3 next to the tool or in the VST 3 folders"},
          kNoProgress},
         "align overheads.wav snare.wav --from 10 --to 40 --save-preset snare.vstpreset"},
        {"moduleinfo",
         "BUNDLE [OUT.json]",
         "Describes the bundle as hosts read it from Contents/Resources/moduleinfo.json, from a "
         "fresh query of its factory, into OUT.json or on standard output.",
         {},
         "moduleinfo tovrin.vst3 moduleinfo.json"},
        {"help",
         "[COMMAND]",
         "Prints the usage, or one command's help (as COMMAND --help).",
         {},
         "help align"},
        {"--version", "", "Prints the version of tovrin-host.", {}, "--version"},
    };
    return table;
}

// Linear search comparing the std::string with each const char* name. "--version" matches only in
// that full spelling, and the pointer refers into the static table.
const CommandSpec* find_command(const std::string& name) {
    for (const CommandSpec& command : command_table())
        if (name == command.name)
            return &command;
    return nullptr;
}

const OptionSpec* find_option(const CommandSpec& command, const std::string& name) {
    for (const OptionSpec& option : command.options)
        if (name == option.name)
            return &option;
    return nullptr;
}

// Worked example for "align": the first line is "tovrin-host align REFERENCE TRACK [TRACK ...]".
// Continuation lines are indented 12 + 5 + 1 = 18 spaces, so they start under the operands.
std::string synopsis(const CommandSpec& command, size_t width) {
    std::string line = std::string("tovrin-host ") + command.name;
    // Operands can be empty (as for "--version"); the check avoids a trailing space after the
    // name.
    if (*command.operands)
        line += std::string(" ") + command.operands;
    const std::string indent(
        std::string("tovrin-host ").size() + std::string(command.name).size() + 1, ' ');
    std::string text;
    for (const OptionSpec& option : command.options) {
        std::string item = std::string("[") + option.name;
        if (*option.value)
            item += std::string(" ") + option.value;
        item += option.repeatable ? " ...]" : "]";
        // An item starts a new line only when a space plus the item would pass `width`. The first
        // line's command and operands are never split, and an item wider than `width` still gets a
        // line of its own.
        if (line.size() + 1 + item.size() > width) {
            text += line + "\n";
            line = indent + item;
        } else {
            line += " " + item;
        }
    }
    // `text` holds the finished lines, and the line still being filled is always added last with
    // its newline.
    return text + line + "\n";
}

namespace {
// Text broken into lines of at most `width` columns at spaces, each after `indent`.
std::string wrapped(const std::string& text, size_t width, const std::string& indent) {
    // `width` includes the indent: with width 96 and a six-space indent, at most 90 columns of
    // text fit on a line.
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // A break happens only when the line already has a word, so a word longer than the room
        // left stands alone on a line rather than looping.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Skipping past the space, or past the end when no space was found, ends the loop after
        // the last word.
        start = end + 1;
    }
    // Empty text still yields one line holding just the indent and a newline.
    return out + indent + line + "\n";
}

// Lines with `first` before the first and as many spaces before the others.
std::string indented(const std::string& lines, const std::string& first) {
    std::string text;
    // Expects every line to end in '\n', as synopsis output always does.
    for (size_t start = 0; start < lines.size();) {
        const size_t end = lines.find('\n', start);
        // Example: with "usage: " (7 characters) the first line gets that prefix and each
        // following line gets 7 spaces, keeping wrapped options aligned.
        text += (start == 0 ? first : std::string(first.size(), ' ')) +
                lines.substr(start, end + 1 - start);
        start = end + 1;
    }
    return text;
}
} // namespace

std::string usage_text() {
    std::string text = "usage:\n";
    for (const CommandSpec& command : command_table())
        text += indented(synopsis(command, 94), "  ");
    return text + "Run `tovrin-host COMMAND --help` for a command's options.\n";
}

std::string command_help(const CommandSpec& command) {
    // Width 89 plus "usage: " gives 96 columns, matching the summary's wrap width.
    std::string text =
        indented(synopsis(command, 89), "usage: ") + "\n" + wrapped(command.summary, 96, "");
    // The heading appears only for commands with options; moduleinfo, help and --version have
    // none.
    if (!command.options.empty())
        text += "\noptions:\n";
    for (const OptionSpec& option : command.options) {
        std::string head = std::string("  ") + option.name;
        if (*option.value)
            head += std::string(" ") + option.value;
        std::string meaning = option.meaning;
        if (option.repeatable)
            meaning += "; repeatable";
        // An empty fallback means there is no default to state, so no "(default: …)" is added.
        if (*option.fallback)
            meaning += std::string(" (default: ") + option.fallback + ")";
        // The name and its value go on their own line, with the meaning wrapped six spaces in
        // beneath it.
        text += head + "\n" + wrapped(meaning, 96, "      ");
    }
    return text + "\nexample:\n  tovrin-host " + command.example + "\n";
}

} // namespace tovrin_host
