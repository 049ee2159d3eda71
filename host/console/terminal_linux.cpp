/*
 * True when the stderr descriptor is a terminal, as isatty reports.
 */
#include "console/terminal.h"

#include <unistd.h>

namespace tovrin_host {

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) != 0;
}

} // namespace tovrin_host
