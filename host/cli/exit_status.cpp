/*
 * Lists each exit status with what it means to a script, in ascending code order from 0 to 143,
 * built on the first call and returned by reference for the man page and README.
 */
#include "cli/exit_status.h"

namespace tovrin_host {

const std::vector<ExitStatusRow>& exit_status_table() {
    static const std::vector<ExitStatusRow> table = {
        {static_cast<int>(ExitStatus::success), "success"},
        {static_cast<int>(ExitStatus::input_error),
         "input error: a file, bundle or device could not be read, written or used"},
        {static_cast<int>(ExitStatus::usage_error),
         "usage error: a wrong command line, or an output that would replace an input"},
        {static_cast<int>(ExitStatus::not_aligned),
         "align: some tracks not aligned (the others are still written)"},
        {static_cast<int>(ExitStatus::interrupted), "interrupted (Ctrl+C)"},
        {static_cast<int>(ExitStatus::terminated), "terminated (SIGTERM, Linux)"},
    };
    return table;
}

} // namespace tovrin_host
