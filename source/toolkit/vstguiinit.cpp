#include "toolkit/vstguiinit.h"

namespace VSTGUI {

namespace {
bool initialized = false;
void* module = nullptr;
} // namespace

void init(void* moduleHandle) {
    module = moduleHandle;
    initialized = true;
}

void exit() {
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
