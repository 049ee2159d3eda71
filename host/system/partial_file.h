// An output file written under a temporary name beside its final path and moved into place
// only when complete, so that a failed run never leaves a half-written file behind.
#pragma once

#include <string>

namespace tovrin_host {

class PartialFile {
public:
    explicit PartialFile(const std::string& final_path);
    // Removes the temporary file unless commit succeeded.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Where to write (UTF-8).
    const std::string& path() const { return temporary_; }
    // Replaces the final path with the temporary file; false with error set on failure.
    bool commit(std::string& error);

private:
    std::string final_;
    std::string temporary_;
    bool committed_ = false;
};

} // namespace tovrin_host
