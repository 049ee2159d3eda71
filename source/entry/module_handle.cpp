/*
 * Keeps the handle the platform's entry point passed, for later callers.
 */
#include "entry/module_handle.h"

namespace tovrin {
namespace {

void* loadedModule = nullptr;

} // namespace

void setModuleHandle(void* handle) {
    loadedModule = handle;
}

void* moduleHandle() {
    return loadedModule;
}

} // namespace tovrin
