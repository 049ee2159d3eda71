// A loaded VST 3 plug-in binary: the shared library, its module entry and its class factory.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <memory>
#include <string>

namespace tovrin_host {

class PluginModule {
public:
    // Loads the binary of a bundle (a `.vst3` folder) or a plug-in binary given directly, runs
    // the module entry and takes the factory. On failure returns null and sets error to one
    // line naming the path and the cause.
    static std::unique_ptr<PluginModule> load(const std::string& path, std::string& error);

    // Releases the factory, runs the module exit and unloads the library.
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    Steinberg::IPluginFactory* factory() const { return factory_; }
    const std::string& binary_path() const { return binary_path_; }

private:
    PluginModule() = default;
    // Opens the library, runs the module entry and takes the factory.
    bool open(const std::string& binary_path, std::string& error);
    void close();

    std::string binary_path_;
    void* library_ = nullptr; // the platform's library handle
    bool entered_ = false;    // the module entry succeeded, so its exit must run
    Steinberg::IPtr<Steinberg::IPluginFactory> factory_;
};

// The platform part of loading, one implementation per platform.
namespace platform {
// Loads a shared library; null with `reason` set on failure.
void* open_library(const std::string& binary_path, std::string& reason);
// An exported function of the library, or null.
void* find_symbol(void* library, const char* name);
void close_library(void* library);
// The names of this platform's module entry and exit functions.
const char* module_entry_name();
const char* module_exit_name();
// Calls the module entry found in `library` with this platform's arguments.
bool call_module_entry(void* entry, void* library);
} // namespace platform

// Folder below `Contents` and file extension of this platform's binary in a bundle.
const char* bundle_architecture_folder();
const char* bundle_binary_extension();

// The binary to load for path: inside a bundle folder, Contents/<architecture>/<name><extension>;
// a file is taken as it is. Empty, with error set, when there is no such binary.
std::string resolve_bundle_binary(const std::string& path, std::string& error);

} // namespace tovrin_host
