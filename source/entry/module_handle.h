// The plug-in library as the system loaded it: the handle that the platform's entry point
// received (the HINSTANCE on Windows, the dlopen handle on Linux). Null before the entry point
// has run. Host main thread.
#pragma once

namespace tovrin {

void setModuleHandle(void* handle);
void* moduleHandle();

} // namespace tovrin
