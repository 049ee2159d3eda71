// The man page, doc/tovrin-host.1, written from the command and exit-status tables.
#pragma once

#include <string>

namespace tovrin_host {

// The whole page in roff, as doc/tovrin-host.1 holds it.
std::string man_page();

} // namespace tovrin_host
