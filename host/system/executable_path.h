// Where the running program lives, to find files installed next to it.
#pragma once

#include <string>

namespace tovrin_host {

// The folder of the running executable as UTF-8; empty when the system cannot tell.
std::string executable_folder();

} // namespace tovrin_host
