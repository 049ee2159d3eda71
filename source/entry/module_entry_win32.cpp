// The Windows module entry points: the loader's DllMain keeps the module handle, and the
// host's InitDll/ExitDll run the module's set-up and tear-down hooks.
#include "entry/module_handle.h"
#include "entry/module_init.h"

#include <windows.h>

#include <exception>

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        tovrin::setModuleHandle(instance);
    }
    return TRUE;
}

__declspec(dllexport) bool InitDll() {
    try {
        return tovrin::initModule();
    } catch (const std::exception&) {
        return false;
    }
}

__declspec(dllexport) bool ExitDll() {
    try {
        return tovrin::exitModule();
    } catch (const std::exception&) {
        return false;
    }
}

} // extern "C"
