/*
 * Brings a plug-in to the point where its editor is showing: load, optional preset, typed
 * settings, start, initial values, then a view placed in a window. The first failing step ends the
 * call, and whatever was already made is left to the destructor, which closes the window before it
 * releases the view.
 */
#include "commands/open_editor.h"

#include "hosting/preset_file.h"

#include <vector>

namespace tovrin_host {

using namespace Steinberg;

namespace {
// Passed to start because this path has no input file to take a rate from.
constexpr double sampleRate = 48000.0;
} // namespace

bool OpenEditor::open(const GuiOptions& options, std::string& error) {
    if (!plugin.load(options.bundle, error))
        return false;
    PluginInstance& instance = *plugin.instance;
    if (!options.preset.empty() && !load_preset(instance, options.preset, error))
        return false;
    std::vector<ParameterValue> values;
    if (!parse_settings(instance, options.settings, values, error) ||
        !instance.start(sampleRate, blockFrames, 32, false, error) ||
        !instance.apply_initial_values(values, error))
        return false;
    // The controller is checked first because createView is called on it; a null view is reported
    // as having no editor.
    if (!instance.edit_controller() ||
        !(view = instance.edit_controller()->createView(Vst::ViewType::kEditor))) {
        error = "plug-in \"" + instance.class_name() + "\" has no editor";
        return false;
    }
    window = EditorWindow::open(view, options.scale, options.display, error);
    return window != nullptr;
}

} // namespace tovrin_host
