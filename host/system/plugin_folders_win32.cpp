/*
 * Windows answers through wide-character system calls and converts every path and value to UTF-8,
 * listing the per-user folder before the machine-wide one.
 */
#include "system/plugin_folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <vector>

namespace tovrin_host {

namespace {
std::string utf8(const std::wstring& text) {
    return std::filesystem::path(text).u8string();
}

// The 64-bit Common Files folder ("C:\Program Files\Common Files"), wherever the system has it.
std::string common_files_folder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_ProgramFilesCommon, 0, nullptr, &path) == S_OK)
        folder = utf8(path);
    // Called whether or not the lookup succeeded; CoTaskMemFree accepts a null pointer.
    CoTaskMemFree(path);
    return folder;
}
} // namespace

std::vector<std::string> system_vst3_folders() {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    std::string local;
    if (environment_value("LOCALAPPDATA", local) && !local.empty())
        folders.push_back((fs::u8path(local) / "Programs" / "Common" / "VST3").u8string());
    const std::string common = common_files_folder();
    // Either folder is left out when its base cannot be found, so the list can be empty.
    if (!common.empty())
        folders.push_back((fs::u8path(common) / "VST3").u8string());
    return folders;
}

char folder_list_separator() {
    return ';';
}

bool environment_value(const char* name, std::string& value) {
    const std::wstring wide = std::filesystem::u8path(name).wstring();
    // Without a buffer the call returns the size needed, terminator included; zero here is taken
    // as unset.
    const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (size == 0)
        return false;
    std::vector<wchar_t> buffer(size);
    const DWORD length = GetEnvironmentVariableW(wide.c_str(), buffer.data(), size);
    // On success the length excludes the terminator, so a length of at least size means the value
    // grew between the two calls, and it is treated as absent.
    if (length >= size)
        return false;
    value = utf8(std::wstring(buffer.data(), length));
    return true;
}

} // namespace tovrin_host
