// The plug-in's binary loaded the way a host loads it, with its platform's module entry
// points. Test-only.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <string>

namespace tovrin::testing {

class LoadedModule {
public:
    // Loads the library file at `path` (a path in the platform's own form).
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return handle != nullptr; }
    // The platform's module entry (InitDll, or ModuleEntry with the library handle) and exit
    // (ExitDll or ModuleExit); false when the function is missing or answers false.
    bool enter();
    bool exit();
    // GetPluginFactory; null when missing.
    Steinberg::IPluginFactory* factory();

private:
    void* symbol(const char* name);

    void* handle = nullptr;
};

} // namespace tovrin::testing
