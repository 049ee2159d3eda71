// `snapshot`: a plug-in's editor in a real window, saved as a PNG picture once the editor has
// painted itself completely.
#pragma once

#include "commands/gui.h"

#include <ostream>
#include <string>

namespace tovrin_host {

struct SnapshotOptions {
    GuiOptions gui;
    std::string output;
    int width = 0; // window size the user drags to after opening; 0: the editor's own
    int height = 0;
};

// Saves the editor's picture. False with a one-line error.
bool run_snapshot(const SnapshotOptions& options, std::ostream& log, std::string& error);

} // namespace tovrin_host
