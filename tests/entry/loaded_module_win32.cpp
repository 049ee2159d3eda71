/*
 * Implements LoadedModule on Windows with LoadLibraryW and GetProcAddress. symbol() answers null
 * whenever loading failed, so enter, exit and factory (InitDll, ExitDll, GetPluginFactory) each
 * report failure instead of calling through a missing handle.
 */
#include "loaded_module.h"

#include <windows.h>

namespace tovrin::testing {

LoadedModule::LoadedModule(const std::string& path)
    : handle(LoadLibraryW(std::wstring(path.begin(), path.end()).c_str())) {}

LoadedModule::~LoadedModule() {
    if (handle) {
        FreeLibrary(static_cast<HMODULE>(handle));
    }
}

void* LoadedModule::symbol(const char* name) {
    // GetProcAddress yields a function pointer, cast to void* to fit symbol()'s declared return
    // type.
    return handle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name))
                  : nullptr;
}

bool LoadedModule::enter() {
    auto entry = reinterpret_cast<bool (*)()>(symbol("InitDll"));
    return entry && entry();
}

bool LoadedModule::exit() {
    auto leave = reinterpret_cast<bool (*)()>(symbol("ExitDll"));
    return leave && leave();
}

Steinberg::IPluginFactory* LoadedModule::factory() {
    auto get = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
    return get ? get() : nullptr;
}

} // namespace tovrin::testing
