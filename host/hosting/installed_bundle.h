// Finds an installed plug-in bundle by its class ID: next to the tool, then in the system's
// VST 3 folders or those an environment variable names.
#pragma once

#include <string>
#include <vector>

namespace tovrin_host {

// The variable that replaces the system's VST 3 folders in the search: folders separated by
// folder_list_separator(); set but empty, it counts as unset. For packagers and for tests of
// installed layouts.
constexpr const char* kVst3PathVariable = "TOVRIN_VST3_PATH";

// The folders searched for `bundle_name`, in order: the tool's folder and the one above it
// (a build tree), then the system's VST 3 folders or those of kVst3PathVariable.
std::vector<std::string> bundle_search_folders();

// True when the bundle holds a class with this ID (32 hex digits, as class_id_text gives):
// read from Contents/Resources/moduleinfo.json where present, from the loaded module
// otherwise.
bool bundle_has_class(const std::string& bundle, const std::string& class_id);

// The first `bundle_name` (such as "tovrin.vst3") in bundle_search_folders() that holds
// `class_id`. Empty, with a one-line error that lists where it looked, when there is none.
std::string find_installed_bundle(const std::string& bundle_name, const std::string& class_id,
                                  std::string& error);

} // namespace tovrin_host
