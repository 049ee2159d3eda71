// The files a run would read and write, checked before any work is done: no output replaces an
// input or another output of the same run, and a preset replaces only a preset. Files compare
// by identity (see system/file_identity.h), not by the text of their paths.
#pragma once

#include <string>
#include <vector>

namespace tovrin_host {

struct PlannedFiles {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;        // audio, reports, images
    std::vector<std::string> preset_outputs; // may replace an existing preset
};

// False with one line naming both paths (or the one, for a preset over another file) when the
// plan would replace what it must not. Touches no file.
bool check_planned_files(const PlannedFiles& files, std::string& error);

} // namespace tovrin_host
