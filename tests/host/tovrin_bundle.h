// Our plug-in's bundle in the build tree, for the tests that load it (TOVRIN_BINARY is the
// path of the binary inside it).
#pragma once

#include <filesystem>
#include <string>

namespace tovrin_host::testing {

// The folder of the bundle that holds the binary: <bundle>/Contents/<architecture>/<binary>.
inline std::string bundle_folder() {
    return std::filesystem::u8path(TOVRIN_BINARY)
        .parent_path()
        .parent_path()
        .parent_path()
        .u8string();
}

} // namespace tovrin_host::testing
