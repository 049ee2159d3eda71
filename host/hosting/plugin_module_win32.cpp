// Loading a plug-in binary on Windows: LoadLibraryW, then InitDll() / ExitDll().
#include "hosting/plugin_module.h"

#include <windows.h>

namespace tovrin_host {

namespace {
std::wstring widen(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}
} // namespace

const char* bundle_architecture_folder() {
    return "x86_64-win";
}
const char* bundle_binary_extension() {
    return ".vst3";
}

namespace platform {

void* open_library(const std::string& binary_path, std::string& reason) {
    // No error dialogs from the loader: this is a command-line tool.
    const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryW(widen(binary_path).c_str());
    const DWORD load_error = GetLastError();
    SetErrorMode(previous_mode);
    if (!library) {
        reason = "error " + std::to_string(load_error);
    }
    return reinterpret_cast<void*>(library);
}

void* find_symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close_library(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

const char* module_entry_name() {
    return "InitDll";
}
const char* module_exit_name() {
    return "ExitDll";
}

bool call_module_entry(void* entry, void*) {
    return reinterpret_cast<bool (*)()>(entry)();
}

} // namespace platform
} // namespace tovrin_host
