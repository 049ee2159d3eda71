/*
 * Keeps the one installed factory in a function-local static, made on first use. Installing
 * refuses a second factory, and uninstalling destroys the current one.
 */
#include "toolkit/platform/platformfactory.h"

#include <utility>

namespace VSTGUI {
namespace {

std::unique_ptr<IPlatformFactory>& installedFactory() {
    static std::unique_ptr<IPlatformFactory> factory;
    return factory;
}

} // namespace

bool installPlatformFactory(std::unique_ptr<IPlatformFactory> factory) {
    if (!factory || installedFactory())
        return false;
    installedFactory() = std::move(factory);
    return true;
}

void uninstallPlatformFactory() {
    installedFactory().reset();
}

IPlatformFactory* getPlatformFactory() {
    return installedFactory().get();
}

} // namespace VSTGUI
