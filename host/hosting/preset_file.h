// VST 3 preset files (.vstpreset): a plug-in instance's component and controller states under
// its class ID, as DAWs and other hosts exchange them.
#pragma once

#include "hosting/plugin_instance.h"

#include <optional>
#include <string>
#include <vector>

namespace tovrin_host {

// Writes the instance's current states to a preset file at path, through a temporary file
// beside it that replaces path only when complete. False with a one-line error; path is then
// left as it was.
bool save_preset(PluginInstance& instance, const std::string& path, std::string& error);

// Loads a preset file into the instance as a host opening a project does (call before start):
// the component state into the component and the controller, then the controller state. False
// with a one-line error for a missing, truncated or foreign file, one without a component
// state, or a plug-in that refuses a state.
bool load_preset(PluginInstance& instance, const std::string& path, std::string& error);

// The two halves of save_preset, for a caller that takes the states at one moment and writes
// the file later: the preset's bytes for the instance's current states, and writing them.
bool preset_bytes(PluginInstance& instance, std::vector<char>& bytes, std::string& error);
bool write_preset_file(const std::vector<char>& bytes, const std::string& path, std::string& error);

// What a preset file holds, each chunk checked to lie within the file.
struct PresetContents {
    std::string class_id; // the 32 hexadecimal digits of the header
    std::vector<char> component_state;
    std::optional<std::vector<char>> controller_state;
};

// Reads preset bytes; `name` is how errors refer to them. False with a one-line error for
// bytes that are not a complete preset with a component state.
bool read_preset(const std::vector<char>& bytes, const std::string& name, PresetContents& contents,
                 std::string& error);

} // namespace tovrin_host
