// Warnings on stderr, one line each, prefixed with the tool's name; a warning already shown in
// this run (a file opened twice) is not repeated. Main thread.
#pragma once

#include <string>

namespace tovrin_host {

// Does nothing for an empty line.
void print_warning_once(const std::string& line);

} // namespace tovrin_host
