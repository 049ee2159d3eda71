#include "commands/snapshot.h"

#include "commands/open_editor.h"

namespace tovrin_host {

namespace {
constexpr int paintTimeoutMs = 10000;
} // namespace

bool run_snapshot(const SnapshotOptions& options, std::ostream& log, std::string& error) {
    OpenEditor editor;
    if (!editor.open(options.gui, error))
        return false;
    if (options.width > 0 && options.height > 0)
        editor.window->userResize(options.width, options.height);
    if (!editor.window->savePicture(options.output, paintTimeoutMs, error))
        return false;
    log << "saved " << options.output << " (" << editor.window->width() << " x "
        << editor.window->height() << ")" << std::endl;
    return true;
}

} // namespace tovrin_host
