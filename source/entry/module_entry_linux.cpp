// The Linux module entry points that hosts call after dlopen and before dlclose: they keep
// the library handle and run the module's set-up and tear-down hooks.
#include "entry/module_handle.h"
#include "entry/module_init.h"

#include <exception>

extern "C" {

__attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle) {
    try {
        tovrin::setModuleHandle(sharedLibraryHandle);
        return tovrin::initModule();
    } catch (const std::exception&) {
        return false;
    }
}

__attribute__((visibility("default"))) bool ModuleExit() {
    try {
        return tovrin::exitModule();
    } catch (const std::exception&) {
        return false;
    }
}

} // extern "C"
