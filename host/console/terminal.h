// The terminal the tool writes to, as the platform reports it (terminal_linux.cpp,
// terminal_win32.cpp).
#pragma once

namespace tovrin_host {

// True when stderr is an interactive terminal that redraws a line in place.
bool stderr_is_terminal();

} // namespace tovrin_host
