/*
 * Builds a preset from the plug-in's defaults or from a starting preset, plus settings typed as
 * text, and then saves it. The plug-in is started only when there are settings, so that the
 * processor receives them as parameter changes before stop and the save.
 */
#include "commands/preset_command.h"

#include "hosting/plugin_instance.h"
#include "hosting/preset_file.h"

namespace tovrin_host {

bool make_preset(const PresetOptions& options, std::ostream& log, std::string& error) {
    LoadedPlugin loaded;
    if (!loaded.load(options.bundle, error))
        return false;
    PluginInstance& plugin = *loaded.instance;
    std::vector<ParameterValue> values;
    if ((!options.preset.empty() && !load_preset(plugin, options.preset, error)) ||
        !parse_settings(plugin, options.settings, values, error))
        return false;
    // The settings reach the processor as parameter changes, as in a host: it must run.
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;
    // With no settings there is no start, and the loaded or default states are saved as they are.
    if (!values.empty() && (!plugin.start(kRate, kBlock, 32, true, error) ||
                            !plugin.apply_initial_values(values, error)))
        return false;
    plugin.stop();
    if (!save_preset(plugin, options.output, error))
        return false;
    log << "preset of \"" << plugin.class_name() << "\" written to " << options.output << "\n";
    return true;
}

} // namespace tovrin_host
