// Toolkit set-up and tear-down for a plug-in library: init keeps the library's module handle
// (the HINSTANCE on Windows, the dlopen handle on Linux) for the platform backends and
// installs the native platform unless a platform is installed already; exit removes the
// platform init installed and forgets the handle. Every frame and timer must be gone by
// then. Called by the module's entry points, on the host's main thread.
#pragma once

namespace VSTGUI {

void init(void* moduleHandle);
void exit();

// Whether init has run without a matching exit.
bool isInitialized();
// The handle given to init, or null.
void* getModuleHandle();

} // namespace VSTGUI
