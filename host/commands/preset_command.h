// `preset`: writes a .vstpreset of a plug-in's states after settings typed as text, without
// audio.
#pragma once

#include "commands/render.h"

#include <ostream>
#include <string>
#include <vector>

namespace tovrin_host {

struct PresetOptions {
    std::string bundle;
    std::string output;
    std::string preset; // a preset to start from (empty: the plug-in's defaults)
    std::vector<ParameterSetting> settings;
};

// False with a one-line error; the output is then left as it was.
bool make_preset(const PresetOptions& options, std::ostream& log, std::string& error);

} // namespace tovrin_host
