#include "commands/gui.h"

#include "hosting/editor_window.h"
#include "hosting/plugin_instance.h"
#include "hosting/preset_file.h"

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <utility>

namespace tovrin_host {

using namespace Steinberg;

namespace {

constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 512;
constexpr int paintTimeoutMs = 10000;

// A plug-in with its settings applied and its editor view; the view is released first.
struct OpenEditor {
    LoadedPlugin plugin;
    IPlugView* view = nullptr;
    std::unique_ptr<EditorWindow> window;

    ~OpenEditor() {
        window.reset();
        if (view)
            view->release();
    }

    bool open(const GuiOptions& options, std::string& error) {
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
        if (!instance.edit_controller() ||
            !(view = instance.edit_controller()->createView(Vst::ViewType::kEditor))) {
            error = "plug-in \"" + instance.class_name() + "\" has no editor";
            return false;
        }
        window = EditorWindow::open(view, options.scale, options.display, error);
        return window != nullptr;
    }
};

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
            instance.process(nullptr, nullptr, blockFrames, &changes);
            changes.clear();
        }
    });
    instance.set_edit_listener(nullptr);
    if (options.save_preset.empty())
        return true;
    instance.stop();
    if (!save_preset(instance, options.save_preset, error))
        return false;
    log << "preset written to " << options.save_preset << std::endl;
    return true;
}

bool run_snapshot(const SnapshotOptions& options, std::ostream& log, std::string& error) {
    OpenEditor editor;
    if (!editor.open(options.gui, error))
        return false;
    if (options.width > 0 && options.height > 0)
        editor.window->userResize(options.width, options.height);
    if (!editor.window->savePicture(options.output, paintTimeoutMs, error))
        return false;
    log << "saved " << options.output << " (" << editor.window->width() << " x "
        << editor.window->height() << ")" << std::endl;
    return true;
}

} // namespace tovrin_host
