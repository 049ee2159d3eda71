// The system's VST 3 folders, where installers and users put plug-in bundles.
#pragma once

#include <string>
#include <vector>

namespace tovrin_host {

// The folders hosts search, per user first, as UTF-8 paths (Linux: ~/.vst3, /usr/lib/vst3,
// /usr/local/lib/vst3; Windows: %LOCALAPPDATA%\Programs\Common\VST3, then the Common Files
// folder's VST3). A folder whose base the system cannot tell (no HOME) is left out.
std::vector<std::string> system_vst3_folders();

// The character that separates folders in a list held by an environment variable (':' on
// Linux, ';' on Windows).
char folder_list_separator();

// An environment variable's value as UTF-8; absent when it is not set.
bool environment_value(const char* name, std::string& value);

} // namespace tovrin_host
