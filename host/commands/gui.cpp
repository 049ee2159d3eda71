/*
 * Opens a plug-in's editor and, while its window runs, logs each performed edit and forwards it to
 * the processor as parameter changes. When the window closes, it can save the plug-in's states as
 * a preset.
 */
#include "commands/gui.h"

#include "commands/open_editor.h"
#include "hosting/preset_file.h"

#include <string>

namespace tovrin_host {

using namespace Steinberg;

namespace {

// "Title = text units" for a parameter value.
std::string describeValue(const PluginInstance& instance, Vst::ParamID id, double value) {
    for (const ParameterDescription& p : instance.parameters()) {
        if (p.id == id) {
            std::string line = p.title + " = " + instance.value_text(id, value);
            if (!p.units.empty())
                line += " " + p.units;
            return line;
        }
    }
    // An id missing from the parameter list still gets a line, with its raw normalized value.
    return "parameter " + std::to_string(id) + " = " + std::to_string(value);
}

} // namespace

bool run_gui(const GuiOptions& options, std::ostream& log, std::string& error) {
    OpenEditor editor;
    if (!editor.open(options, error))
        return false;
    PluginInstance& instance = *editor.plugin.instance;
    ParameterChanges changes(static_cast<int>(instance.parameters().size()) + 1, 64);
    instance.set_edit_listener([&](ComponentHandler::Edit edit, Vst::ParamID id, double value) {
        // Only performed value changes are logged and queued; other edit kinds pass silently.
        if (edit != ComponentHandler::Edit::perform)
            return;
        log << describeValue(instance, id, value) << std::endl;
        changes.add(id, 0, value);
    });
    log << "editor open (" << editor.window->width() << " x " << editor.window->height()
        << "); close the window to quit" << std::endl;
    editor.window->run([&] {
        // The edits since the last tick reach the processor in one block of silence.
        if (changes.getParameterCount() > 0) {
            // No audio buffers are passed; the queued changes go through with one block.
            instance.process(nullptr, nullptr, OpenEditor::blockFrames, &changes);
            changes.clear();
        }
    });
    // The listener refers to the local changes queue and log, so it is cleared before they go out
    // of scope.
    instance.set_edit_listener(nullptr);
    if (options.save_preset.empty())
        return true;
    instance.stop();
    if (!save_preset(instance, options.save_preset, error))
        return false;
    log << "preset written to " << options.save_preset << std::endl;
    return true;
}

} // namespace tovrin_host
