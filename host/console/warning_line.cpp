/*
 * Keeps every printed line in a process-wide set, so a repeated warning prints only once.
 */
#include "console/warning_line.h"

#include <iostream>
#include <set>

namespace tovrin_host {

void print_warning_once(const std::string& line) {
    static std::set<std::string> shown;
    if (!line.empty() && shown.insert(line).second)
        std::cerr << "tovrin-host: " << line << "\n";
}

} // namespace tovrin_host
