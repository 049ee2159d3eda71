// Loading a plug-in binary on Windows: LoadLibraryW, then InitDll() / ExitDll().
#include "plugin_module.h"

#include <windows.h>

namespace tovrin_host {

namespace {
using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
using InitDllProc = bool (*)();
using ExitDllProc = bool (*)();

std::wstring widen(const std::string& text) {
    // With -1 as the length, the count includes the terminating null, so "ab" gives 3; 0 means the
    // conversion failed.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], length);
    // Drops the null the second call wrote, so "ab" becomes a 2-character string.
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// GetProcAddress returns a generic function pointer; the cast through void* turns it into the
// requested type. A null result means the export is missing.
template <typename Proc> Proc find_proc(void* library, const char* name) {
    return reinterpret_cast<Proc>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)));
}
} // namespace

const char* bundle_architecture_folder() {
    return "x86_64-win";
}
const char* bundle_binary_extension() {
    return ".vst3";
}

bool PluginModule::open(const std::string& binary_path, std::string& error) {
    // No error dialogs from the loader: this is a command-line tool.
    const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // Any error dialog the loader would show is suppressed while the library loads.
    library_ = LoadLibraryW(widen(binary_path).c_str());
    // Read at once, before SetErrorMode is called to restore the old mode, so that no later call
    // replaces the loader's code.
    const DWORD load_error = GetLastError();
    SetErrorMode(previous_mode);
    if (!library_) {
        // Only the numeric Windows error code is reported, not its message text.
        error = "cannot load \"" + binary_path + "\": error " + std::to_string(load_error);
        return false;
    }
    // Checked before InitDll runs, so a DLL that is not a plug-in is rejected without running its
    // initialisation.
    auto get_factory = find_proc<GetFactoryProc>(library_, "GetPluginFactory");
    if (!get_factory) {
        error = "\"" + binary_path + "\" is not a VST 3 plug-in: it exports no GetPluginFactory";
        return false;
    }
    // InitDll is optional. entered_ is set only after it succeeds, so close calls ExitDll only for
    // an initialisation that succeeded.
    if (auto init = find_proc<InitDllProc>(library_, "InitDll")) {
        if (!init()) {
            error = "\"" + binary_path + "\": InitDll failed";
            return false;
        }
        entered_ = true;
    }
    // owned adopts the reference GetPluginFactory returned, so resetting factory_ releases it.
    factory_ = Steinberg::owned(get_factory());
    if (!factory_) {
        error = "\"" + binary_path + "\": GetPluginFactory returned no factory";
        return false;
    }
    return true;
}

void PluginModule::close() {
    // A module whose load failed, or one already closed, has no library, so close does nothing.
    if (!library_)
        return;
    if (entered_)
        if (auto exit = find_proc<ExitDllProc>(library_, "ExitDll"))
            exit();
    // ExitDll runs before FreeLibrary unloads the code that holds it.
    FreeLibrary(static_cast<HMODULE>(library_));
    library_ = nullptr;
}

} // namespace tovrin_host
