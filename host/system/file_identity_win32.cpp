// File identity on Windows: volume serial number and file index; names compare without case.
#include "system/file_identity.h"

#include <windows.h>

#include <filesystem>

namespace tovrin_host {

bool existing_file_id(const std::string& path, FileId& id) {
    // Folders open only with backup semantics; no access right is needed for the information.
    const HANDLE file = CreateFileW(std::filesystem::u8path(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known)
        return false;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

std::string folded_name(const std::string& name) {
    std::wstring text = std::filesystem::u8path(name).wstring();
    if (!text.empty())
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return std::filesystem::path(text).u8string();
}

} // namespace tovrin_host
