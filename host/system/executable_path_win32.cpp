/*
 * Finds the running program's folder from the module file name Windows reports for the process,
 * growing the buffer until the whole name fits.
 */
#include "system/executable_path.h"

#include <windows.h>

#include <filesystem>
#include <vector>

namespace tovrin_host {

std::string executable_folder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // Zero means the call failed, so the folder is unknown.
        if (length == 0)
            return {};
        // A length equal to the buffer size means the name was cut short, so the buffer doubles:
        // 260, 520, 1040 and so on.
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length))
                .parent_path()
                .u8string();
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace tovrin_host
