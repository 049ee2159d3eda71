// The editor's window on Windows: not built yet; the commands that need it say so.
#include "editor_window.h"

namespace tovrin_host {

std::unique_ptr<EditorWindow> EditorWindow::open(Steinberg::IPlugView*, double, const std::string&,
                                                 std::string& error) {
    error = "editor windows are not available in the Windows build of tovrin-host yet";
    return nullptr;
}

} // namespace tovrin_host
