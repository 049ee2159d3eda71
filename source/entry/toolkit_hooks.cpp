// Sets the toolkit up with the library's module handle when the module loads, and tears it
// down when it unloads. Compiled into the module itself (not a library) so that its
// registration is never dropped by the linker.
#include "editor/idle_update_handler.h"
#include "entry/module_handle.h"
#include "entry/module_init.h"
#include "toolkit/vstguiinit.h"

namespace tovrin {
namespace {

bool initToolkit() {
    VSTGUI::init(moduleHandle());
    return true;
}

bool exitToolkit() {
    // Editors a host left open must not keep a timer of a toolkit that is gone.
    IdleUpdateHandler::shutdown();
    VSTGUI::exit();
    return true;
}

const ModuleHooks toolkitHooks(initToolkit, exitToolkit);

} // namespace
} // namespace tovrin
