// Loading a plug-in binary on Linux: dlopen, then ModuleEntry(handle) / ModuleExit().
#include "plugin_module.h"

#include <dlfcn.h>

namespace tovrin_host {

namespace {
using GetFactoryProc = Steinberg::IPluginFactory* (*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

std::string dl_error() {
    const char* text = dlerror();
    // dlerror can return null, for instance when no error is pending; a fixed text stands in then.
    return text ? text : "unknown error";
}
} // namespace

const char* bundle_architecture_folder() {
    return "x86_64-linux";
}
const char* bundle_binary_extension() {
    return ".so";
}

bool PluginModule::open(const std::string& binary_path, std::string& error) {
    // RTLD_NOW binds every symbol now, so a missing dependency fails here with dlerror's text;
    // RTLD_LOCAL keeps the plug-in's symbols out of later lookups.
    library_ = dlopen(binary_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        error = "cannot load \"" + binary_path + "\": " + dl_error();
        return false;
    }
    // The factory export is checked before ModuleEntry runs, so a library that is not a plug-in is
    // rejected without running its entry code.
    auto get_factory = reinterpret_cast<GetFactoryProc>(dlsym(library_, "GetPluginFactory"));
    if (!get_factory) {
        error = "\"" + binary_path + "\" is not a VST 3 plug-in: it exports no GetPluginFactory";
        return false;
    }
    // ModuleEntry is optional. entered_ is set only after it succeeds, so close calls ModuleExit
    // only for an entry that succeeded.
    if (auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(library_, "ModuleEntry"))) {
        if (!entry(library_)) {
            error = "\"" + binary_path + "\": ModuleEntry failed";
            return false;
        }
        entered_ = true;
    }
    // owned adopts the reference GetPluginFactory returned, so resetting factory_ releases it.
    factory_ = Steinberg::owned(get_factory());
    if (!factory_) {
        error = "\"" + binary_path + "\": GetPluginFactory returned no factory";
        // The entry has already run at this point; the destructor's close still calls ModuleExit
        // and unloads the library.
        return false;
    }
    return true;
}

void PluginModule::close() {
    // A module whose load failed, or one already closed, has no library, so close does nothing.
    if (!library_)
        return;
    // ModuleExit's result is not checked; the library is unloaded either way.
    if (entered_)
        if (auto exit = reinterpret_cast<ModuleExitProc>(dlsym(library_, "ModuleExit")))
            exit();
    dlclose(library_);
    library_ = nullptr;
}

} // namespace tovrin_host
