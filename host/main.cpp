// tovrin-host: a command-line VST 3 host. Errors are one line on stderr and a non-zero exit
// status from the exit-status table.
#include "cli/command_line.h"
#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "cli/planned_files.h"
#include "commands/info.h"
#include "commands/module_info.h"
#include "console/terminal.h"
#include "system/interruption.h"

#include "tovrin_version.h"

#include <iostream>

using namespace tovrin_host;

namespace {
int exit_with(ExitStatus status) {
    return static_cast<int>(status);
}
} // namespace

int main(int argc, char** argv) {
    handle_interruptions();
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine command_line;
    command_line.render.progress = stderr_is_terminal();
    command_line.align.progress = command_line.render.progress;
    std::string error;
    if (!parse_command_line(args, command_line, error)) {
        const std::string help =
            command_line.command_name.empty() || command_line.command_name == "help"
                ? "tovrin-host --help"
                : "tovrin-host " + command_line.command_name + " --help";
        std::cerr << "tovrin-host: " << error << "\nsee `" << help << "`\n";
        return exit_with(ExitStatus::usage_error);
    }
    // Refused before any work, touching nothing: an output over an input, and the like.
    if (!check_planned_files(planned_files(command_line), error)) {
        std::cerr << "tovrin-host: " << error << "\n";
        return exit_with(ExitStatus::usage_error);
    }
    bool ok = true;
    bool not_aligned = false;
    switch (command_line.command) {
    case CommandLine::Command::help:
        if (command_line.help_command.empty()) {
            (args.empty() ? std::cerr : std::cout) << usage_text();
            return exit_with(args.empty() ? ExitStatus::usage_error : ExitStatus::success);
        }
        std::cout << command_help(*find_command(command_line.help_command));
        return exit_with(ExitStatus::success);
    case CommandLine::Command::info:
        ok = print_info(command_line.info_bundle, command_line.info_rate, command_line.info_preset,
                        std::cout, error);
        break;
    case CommandLine::Command::render: {
        RenderResult result;
        ok = render(command_line.render, std::cout, result, error);
        break;
    }
    case CommandLine::Command::preset:
        ok = make_preset(command_line.preset, std::cout, error);
        break;
    case CommandLine::Command::bench:
        ok = run_bench(command_line.bench, std::cout, error);
        break;
    case CommandLine::Command::demo:
        ok = run_demo(command_line.demo, std::cout, error);
        break;
    case CommandLine::Command::gui:
        ok = run_gui(command_line.gui, std::cout, error);
        break;
    case CommandLine::Command::snapshot:
        ok = run_snapshot(command_line.snapshot, std::cout, error);
        break;
    case CommandLine::Command::align:
        ok = run_align(command_line.align, std::cout, std::cerr, error, &not_aligned);
        break;
    case CommandLine::Command::moduleinfo:
        ok = write_module_info(command_line.moduleinfo_bundle, command_line.moduleinfo_output,
                               std::cout, error);
        break;
    case CommandLine::Command::version:
        std::cout << "tovrin-host " << tovrin::product_version << "\n";
        break;
    }
    if (interrupt_requested()) {
        std::cout.flush();
        std::cerr << "tovrin-host: interrupted\n";
        return kInterruptedExitStatus;
    }
    if (!ok) {
        std::cout.flush();
        std::cerr << "tovrin-host: " << error << "\n";
        return exit_with(not_aligned ? ExitStatus::not_aligned : ExitStatus::input_error);
    }
    return exit_with(ExitStatus::success);
}
