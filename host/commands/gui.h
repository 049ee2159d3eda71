// `gui` and `snapshot`: a plug-in's editor in a real window. `gui` keeps it open for the user,
// printing every edit ("Offset = 3.30 ms") and passing it to the plug-in's processor; `snapshot`
// waits for the editor's first complete paint and saves the window as a PNG picture.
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

struct SnapshotOptions {
    GuiOptions gui;
    std::string output;
    int width = 0; // window size the user drags to after opening; 0: the editor's own
    int height = 0;
};

// Opens the editor until the user closes the window. False with a one-line error.
bool run_gui(const GuiOptions& options, std::ostream& log, std::string& error);
// Saves the editor's picture. False with a one-line error.
bool run_snapshot(const SnapshotOptions& options, std::ostream& log, std::string& error);

} // namespace tovrin_host
