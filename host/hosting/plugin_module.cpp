/*
 * Finds a plug-in's binary, loads it and takes its class factory. load resolves the path with
 * resolve_bundle_binary and then calls open. open loads the library, runs the module entry when
 * the library exports one, and takes the factory. close runs the module exit only after a
 * successful entry and then unloads the library.
 */
#include "hosting/plugin_module.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tovrin_host {

std::string resolve_bundle_binary(const std::string& path, std::string& error) {
    // Filesystem errors are not reported separately; they end up as "no such file" or "no binary".
    std::error_code ec;
    const fs::path given = fs::u8path(path);
    if (fs::is_regular_file(given, ec))
        return path;
    if (!fs::is_directory(given, ec)) {
        error = "cannot open plug-in \"" + path + "\": no such file or folder";
        return {};
    }
    fs::path bundle = given;
    // A path ending in a separator has no filename. For example, "Echo.vst3/" becomes "Echo.vst3",
    // whose stem "Echo" names Contents/<architecture>/Echo<extension>.
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    const fs::path binary = bundle / "Contents" / bundle_architecture_folder() /
                            (bundle.stem().u8string() + bundle_binary_extension());
    if (!fs::is_regular_file(binary, ec)) {
        error = "cannot open plug-in \"" + path + "\": the bundle has no " +
                bundle_architecture_folder() + " binary (" + binary.u8string() + ")";
        return {};
    }
    return binary.u8string();
}

std::unique_ptr<PluginModule> PluginModule::load(const std::string& path, std::string& error) {
    const std::string binary = resolve_bundle_binary(path, error);
    if (binary.empty())
        return nullptr;
    std::unique_ptr<PluginModule> module(new PluginModule);
    module->binary_path_ = binary;
    if (!module->open(binary, error))
        return nullptr; // the destructor undoes whatever open did
    return module;
}

PluginModule::~PluginModule() {
    // The factory is released while the library's code is still loaded.
    factory_ = nullptr;
    close();
}

bool PluginModule::open(const std::string& binary_path, std::string& error) {
    std::string reason;
    library_ = platform::open_library(binary_path, reason);
    if (!library_) {
        error = "cannot load \"" + binary_path + "\": " + reason;
        return false;
    }
    using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
    const auto get_factory =
        reinterpret_cast<GetFactoryProc>(platform::find_symbol(library_, "GetPluginFactory"));
    if (!get_factory) {
        error = "\"" + binary_path + "\" is not a VST 3 plug-in: it exports no GetPluginFactory";
        return false;
    }
    if (void* entry = platform::find_symbol(library_, platform::module_entry_name())) {
        if (!platform::call_module_entry(entry, library_)) {
            error = "\"" + binary_path + "\": " + platform::module_entry_name() + " failed";
            return false;
        }
        // entered_ is set only after the entry succeeds, so the exit runs only to match it.
        entered_ = true;
    }
    // owned adopts the reference that GetPluginFactory returned.
    factory_ = Steinberg::owned(get_factory());
    if (!factory_) {
        error = "\"" + binary_path + "\": GetPluginFactory returned no factory";
        return false;
    }
    return true;
}

void PluginModule::close() {
    if (!library_)
        return;
    if (entered_) {
        using ExitProc = bool (*)();
        // The exit's result is ignored, and it runs only if the library exports it.
        if (auto exit = reinterpret_cast<ExitProc>(
                platform::find_symbol(library_, platform::module_exit_name())))
            exit();
    }
    platform::close_library(library_);
    library_ = nullptr;
}

} // namespace tovrin_host
