#include "system/file_identity.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace tovrin_host {

FileKey file_key(const std::string& path) {
    FileKey key;
    if (existing_file_id(path, key.id))
        return key;
    // The nearest existing folder, and the rest of the path from it taken as the folders the
    // tool would create: "." and ".." are resolved in the text.
    fs::path folder = fs::u8path(path);
    do {
        const fs::path parent = folder.parent_path();
        folder = parent == folder ? fs::path() : parent;
    } while (!folder.empty() && !existing_file_id(folder.u8string(), key.id));
    if (folder.empty() && !existing_file_id(".", key.id)) {
        key.rest = folded_name(path);
        return key;
    }
    fs::path rest = fs::u8path(path).lexically_relative(folder.empty() ? "." : folder);
    rest = rest.lexically_normal();
    // Above the folder: one step up, for each leading "..".
    while (!rest.empty() && *rest.begin() == "..") {
        folder = (folder.empty() ? fs::path(".") : folder) / "..";
        if (!existing_file_id(folder.u8string(), key.id))
            break;
        rest = rest.lexically_relative("..");
    }
    // "x/../a.wav" with x missing names a.wav, which may well exist.
    const fs::path resolved = (folder.empty() ? fs::path(".") : folder) / rest;
    if (existing_file_id(resolved.u8string(), key.id))
        return key;
    key.rest = folded_name(rest.generic_u8string());
    return key;
}

} // namespace tovrin_host
