// The tool's exit statuses, one table for the code, the man page and the README.
#pragma once

#include <vector>

namespace tovrin_host {

enum class ExitStatus {
    success = 0,
    input_error = 1,   // a file, bundle or device could not be read, written or used
    usage_error = 2,   // the command line is wrong, or would make an output replace an input
    not_aligned = 3,   // align: some tracks not aligned (the others are still written)
    interrupted = 130, // Ctrl+C
    terminated = 143,  // Linux: ended by SIGTERM
};

struct ExitStatusRow {
    int code;
    const char* meaning;
};

// Every status the tool exits with, in ascending order, with what it means to a script.
const std::vector<ExitStatusRow>& exit_status_table();

} // namespace tovrin_host
