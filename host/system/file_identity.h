// Which file a path names, as the file system knows it, so that paths spelled differently
// compare equal when they name one file: "./a.wav", "x/../a.wav", symbolic and hard links, and
// on Windows other letter cases and drive spellings.
#pragma once

#include <cstdint>
#include <string>

namespace tovrin_host {

// What the platform reports for an existing file or folder: device and inode on Linux, volume
// serial number and file index on Windows.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileId& other) const {
        return volume == other.volume && index == other.index;
    }
};

// An existing file: its id. A file that does not exist yet: the id of its nearest existing
// folder and the rest of the path from there, folded as the platform compares names.
struct FileKey {
    FileId id;
    std::string rest; // empty for an existing file
    bool operator==(const FileKey& other) const { return id == other.id && rest == other.rest; }
};

// The key of path (UTF-8). A path whose every folder is missing keys by its own text.
FileKey file_key(const std::string& path);

// The platform's part: the id of an existing file or folder (symbolic links followed), false
// when there is none; and a name as the file system compares it (folded to one case on Windows).
bool existing_file_id(const std::string& path, FileId& id);
std::string folded_name(const std::string& name);

} // namespace tovrin_host
