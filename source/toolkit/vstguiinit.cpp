#include "toolkit/vstguiinit.h"

#include "toolkit/platform/nativeplatform.h"

namespace VSTGUI {

namespace {
bool initialized = false;
bool installedNative = false;
void* module = nullptr;
} // namespace

void init(void* moduleHandle) {
    module = moduleHandle;
    initialized = true;
    // A factory installed before (a test's headless platform) stays in charge.
    if (!getPlatformFactory())
        installedNative = installPlatformFactory(createNativePlatformFactory(moduleHandle));
}

void exit() {
    if (installedNative)
        uninstallPlatformFactory();
    installedNative = false;
    module = nullptr;
    initialized = false;
}

bool isInitialized() {
    return initialized;
}

void* getModuleHandle() {
    return module;
}

} // namespace VSTGUI
