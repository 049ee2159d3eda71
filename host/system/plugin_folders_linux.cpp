/*
 * Linux answers from the environment and from fixed system folders, with the per-user folder
 * first.
 */
#include "system/plugin_folders.h"

#include <cstdlib>

namespace tovrin_host {

std::vector<std::string> system_vst3_folders() {
    std::vector<std::string> folders;
    std::string home;
    // An unset or empty HOME drops only the per-user folder; the two system folders are always
    // listed.
    if (environment_value("HOME", home) && !home.empty())
        folders.push_back(home + "/.vst3");
    folders.push_back("/usr/lib/vst3");
    folders.push_back("/usr/local/lib/vst3");
    return folders;
}

char folder_list_separator() {
    return ':';
}

bool environment_value(const char* name, std::string& value) {
    const char* text = std::getenv(name);
    if (!text)
        return false;
    value = text;
    return true;
}

} // namespace tovrin_host
