/*
 * Implements LoadedModule on Linux with dlopen, resolving every symbol at load time and keeping
 * them out of the global namespace. symbol() looks names up only while a handle is held, and
 * enter, exit and factory call ModuleEntry, ModuleExit and GetPluginFactory through it.
 */
#include "loaded_module.h"

#include <dlfcn.h>

namespace tovrin::testing {

LoadedModule::LoadedModule(const std::string& path)
    : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

LoadedModule::~LoadedModule() {
    if (handle) {
        dlclose(handle);
    }
}

void* LoadedModule::symbol(const char* name) {
    return handle ? dlsym(handle, name) : nullptr;
}

bool LoadedModule::enter() {
    auto entry = reinterpret_cast<bool (*)(void*)>(symbol("ModuleEntry"));
    // ModuleEntry is handed the handle that dlopen returned.
    return entry && entry(handle);
}

bool LoadedModule::exit() {
    auto leave = reinterpret_cast<bool (*)()>(symbol("ModuleExit"));
    return leave && leave();
}

Steinberg::IPluginFactory* LoadedModule::factory() {
    auto get = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
    return get ? get() : nullptr;
}

} // namespace tovrin::testing
