// The platform of the system the library was built for: X11 on Linux, Win32 on Windows.
// Each backend defines this function in its own file; the build picks the file, so this is
// the only place where the operating system decides anything.
#pragma once

#include <memory>

#include "toolkit/platform/platformfactory.h"

namespace VSTGUI {

// A new native factory. `moduleHandle` is the library's module handle (the HINSTANCE whose
// window class the Win32 backend registers; unused on Linux).
std::unique_ptr<IPlatformFactory> createNativePlatformFactory(void* moduleHandle);

} // namespace VSTGUI
