// File identity on Linux: device and inode; names compare as they are spelled.
#include "system/file_identity.h"

#include <sys/stat.h>

namespace tovrin_host {

bool existing_file_id(const std::string& path, FileId& id) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    id.volume = static_cast<std::uint64_t>(info.st_dev);
    id.index = static_cast<std::uint64_t>(info.st_ino);
    return true;
}

std::string folded_name(const std::string& name) {
    return name;
}

} // namespace tovrin_host
