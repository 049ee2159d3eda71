// Loading a plug-in binary on Linux: dlopen, then ModuleEntry(handle) / ModuleExit().
#include "hosting/plugin_module.h"

#include <dlfcn.h>

namespace tovrin_host {

const char* bundle_architecture_folder() {
    return "x86_64-linux";
}
const char* bundle_binary_extension() {
    return ".so";
}

namespace platform {

void* open_library(const std::string& binary_path, std::string& reason) {
    void* library = dlopen(binary_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = dlerror();
        reason = text ? text : "unknown error";
    }
    return library;
}

void* find_symbol(void* library, const char* name) {
    return dlsym(library, name);
}

void close_library(void* library) {
    dlclose(library);
}

const char* module_entry_name() {
    return "ModuleEntry";
}
const char* module_exit_name() {
    return "ModuleExit";
}

bool call_module_entry(void* entry, void* library) {
    return reinterpret_cast<bool (*)(void*)>(entry)(library);
}

} // namespace platform
} // namespace tovrin_host
