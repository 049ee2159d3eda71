/*
 * Holds the registered hooks in one list pair built on first use, with a load counter so that only
 * the outermost load and unload run them.
 */
#include "entry/module_init.h"

#include <vector>

namespace tovrin {
namespace {

struct HookLists {
    std::vector<ModuleHook> initializers;
    std::vector<ModuleHook> terminators;
    int loads = 0;
};

// Built on first use, so that registrations from any translation unit find it ready.
HookLists& hookLists() {
    static HookLists lists;
    return lists;
}

} // namespace

ModuleHooks::ModuleHooks(ModuleHook onInit, ModuleHook onExit) {
    if (onInit) {
        hookLists().initializers.push_back(onInit);
    }
    if (onExit) {
        hookLists().terminators.push_back(onExit);
    }
}

bool initModule() {
    HookLists& lists = hookLists();
    if (++lists.loads != 1) {
        return true;
    }
    bool ok = true;
    for (ModuleHook hook : lists.initializers) {
        // The hook is called before the && so a failing hook never skips the ones after it.
        ok = hook() && ok;
    }
    return ok;
}

bool exitModule() {
    HookLists& lists = hookLists();
    // An unbalanced unload leaves the count at zero instead of wrapping it.
    if (lists.loads == 0) {
        return false;
    }
    if (--lists.loads != 0) {
        return true;
    }
    bool ok = true;
    for (auto hook = lists.terminators.rbegin(); hook != lists.terminators.rend(); ++hook) {
        ok = (*hook)() && ok;
    }
    return ok;
}

} // namespace tovrin
