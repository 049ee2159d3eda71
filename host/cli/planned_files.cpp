/*
 * Lists, from the parsed command line alone, the files a command will read, write, or write as
 * presets. add drops empty paths, so options left unset add nothing. Commands not handled in the
 * switch return three empty lists. align takes its own branch because a single track names its
 * output files directly while several tracks place theirs in folders.
 */
#include "cli/planned_files.h"

namespace tovrin_host {

namespace {
void add(std::vector<std::string>& list, const std::string& path) {
    if (!path.empty())
        list.push_back(path);
}

PlannedFiles align_files(const AlignOptions& options) {
    PlannedFiles files;
    add(files.inputs, options.reference);
    for (const std::string& track : options.tracks)
        add(files.inputs, track);
    // One track's files are named as given, several tracks' go into the folders; every
    // track's, since which are aligned is known only after the work.
    add(files.preset_outputs, options.save_preset);
    // With one track, render_output is the output file itself. With several, it is a folder, and
    // each track's file is named by aligned_output_path.
    const bool several = options.tracks.size() > 1;
    if (!several)
        add(files.outputs, options.render_output);
    // Every track is listed, not just the aligned ones, since which tracks align is known only
    // after the work.
    for (const std::string& track : options.tracks) {
        if (several && !options.render_output.empty())
            files.outputs.push_back(aligned_output_path(options.render_output, track, ".wav"));
        if (!options.presets.empty())
            files.preset_outputs.push_back(
                aligned_output_path(options.presets, track, ".vstpreset"));
    }
    // "-" sends the JSON to standard output, so no file is planned for it.
    if (options.json != "-")
        add(files.outputs, options.json);
    return files;
}
} // namespace

PlannedFiles planned_files(const CommandLine& command_line) {
    PlannedFiles files;
    switch (command_line.command) {
    case CommandLine::Command::render:
        add(files.inputs, command_line.render.input);
        add(files.inputs, command_line.render.preset);
        add(files.outputs, command_line.render.output);
        add(files.preset_outputs, command_line.render.save_preset);
        break;
    case CommandLine::Command::preset:
        add(files.inputs, command_line.preset.preset);
        add(files.preset_outputs, command_line.preset.output);
        break;
    case CommandLine::Command::gui:
        add(files.inputs, command_line.gui.preset);
        add(files.preset_outputs, command_line.gui.save_preset);
        break;
    // The snapshot's preset is read from its nested gui options, and its PNG goes in plain
    // outputs.
    case CommandLine::Command::snapshot:
        add(files.inputs, command_line.snapshot.gui.preset);
        add(files.outputs, command_line.snapshot.output);
        break;
    case CommandLine::Command::align:
        // align builds and returns its own lists rather than filling `files`.
        return align_files(command_line.align);
    default:
        break;
    }
    return files;
}

} // namespace tovrin_host
