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
    const int width = editor.window->width(), height = editor.window->height();
    const bool resized = options.width > 0 && options.height > 0 &&
                         (width != options.width || height != options.height);
    if (resized)
        log << "note: --size " << options.width << "x" << options.height << " became " << width
            << " x " << height << ": the editor keeps the panel's proportions and its limits\n";
    log << "saved " << options.output << " (" << width << " x " << height << ")" << std::endl;
    return true;
}

} // namespace tovrin_host
