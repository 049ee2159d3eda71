// The files a command line names for reading and writing, for the check before any work.
#pragma once

#include "cli/command_line.h"
#include "commands/output_check.h"

namespace tovrin_host {

PlannedFiles planned_files(const CommandLine& command_line);

} // namespace tovrin_host
