/*
 * Finds the running program's folder by reading the /proc/self/exe link, giving an empty string
 * when the link cannot be read.
 */
#include "system/executable_path.h"

#include <filesystem>

namespace tovrin_host {

std::string executable_folder() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.parent_path().u8string();
}

} // namespace tovrin_host
