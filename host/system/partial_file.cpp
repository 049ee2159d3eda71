/*
 * The temporary name is the final path plus ".partial"; commit renames it over the final path, and
 * only a successful rename stops the destructor deleting it.
 */
#include "system/partial_file.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tovrin_host {

PartialFile::PartialFile(const std::string& final_path)
    : final_(final_path), temporary_(final_path + ".partial") {}

PartialFile::~PartialFile() {
    if (!committed_) {
        std::error_code ec;
        // Errors are ignored here, since the temporary file may never have been created.
        fs::remove(fs::u8path(temporary_), ec);
    }
}

bool PartialFile::commit(std::string& error) {
    std::error_code ec;
    fs::rename(fs::u8path(temporary_), fs::u8path(final_), ec);
    if (ec) {
        error = "cannot write \"" + final_ + "\": " + ec.message();
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace tovrin_host
