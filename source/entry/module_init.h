// The module's set-up and tear-down hooks, run when the host loads the plug-in library and
// before it unloads it. Components register hooks at static-initialisation time; the
// platform's exported entry points (InitDll/ExitDll, ModuleEntry/ModuleExit) drive them
// through initModule and exitModule, counting nested loads. Host main thread only.
#pragma once

namespace tovrin {

// A hook: true when it succeeded.
using ModuleHook = bool (*)();

// Registers hooks on construction; declare one at namespace scope per component.
struct ModuleHooks {
    ModuleHooks(ModuleHook onInit, ModuleHook onExit);
};

// Counts a load. The first runs every initialiser in registration order and answers whether
// all succeeded; later ones answer true at once.
bool initModule();
// Counts an unload. The one that balances the first load runs every terminator in reverse
// registration order and answers whether all succeeded; earlier ones answer true. An unload
// without a matching load answers false and changes nothing, so that a later load
// initialises again.
bool exitModule();

} // namespace tovrin
