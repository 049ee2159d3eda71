/*
 * Turns a path given on the command line into a loaded plug-in module. resolve_bundle_binary takes
 * either a binary file itself or a bundle folder. For a folder, the binary lies under
 * Contents/<architecture folder>/ and is named after the bundle's stem with the platform's
 * extension. load opens that binary with the platform's open. The destructor releases the factory
 * before close unloads the library.
 */
#include "plugin_module.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tovrin_host {

std::string resolve_bundle_binary(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::path given = fs::u8path(path);
    // A regular file is taken as the binary itself, whatever its name.
    if (fs::is_regular_file(given, ec))
        return path;
    if (!fs::is_directory(given, ec)) {
        error = "cannot open plug-in \"" + path + "\": no such file or folder";
        return {};
    }
    fs::path bundle = given;
    // "Foo.vst3/" has an empty filename, so its parent "Foo.vst3" is used; on Linux either
    // spelling leads to Foo.vst3/Contents/x86_64-linux/Foo.so.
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
    // An empty result means resolve_bundle_binary has already set error.
    if (binary.empty())
        return nullptr;
    std::unique_ptr<PluginModule> module(new PluginModule);
    module->binary_path_ = binary;
    if (!module->open(binary, error))
        return nullptr; // the destructor undoes whatever open did
    return module;
}

PluginModule::~PluginModule() {
    // The factory is released while its library is still loaded, before close calls the exit
    // function and unloads it.
    factory_ = nullptr;
    close();
}

} // namespace tovrin_host
