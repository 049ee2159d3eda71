// `gui`: a plug-in's editor in a real window, kept open for the user, printing every edit
// ("Offset = 3.30 ms") and passing it to the plug-in's processor.
#pragma once

#include "commands/render.h"

#include <ostream>
#include <string>
#include <vector>

namespace tovrin_host {

struct GuiOptions {
    std::string bundle;
    double scale = 1.0;                     // the content scale factor given to the editor
    std::string display;                    // X display (Linux); empty: $DISPLAY
    std::string preset;                     // a .vstpreset loaded before the settings
    std::vector<ParameterSetting> settings; // applied before the editor opens
    std::string save_preset;                // gui: where the states go when the window closes
};

// Opens the editor until the user closes the window. False with a one-line error.
bool run_gui(const GuiOptions& options, std::ostream& log, std::string& error);

} // namespace tovrin_host
