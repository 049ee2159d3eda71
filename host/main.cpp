// tovrin-host: a command-line VST 3 host. Errors are one line on stderr and a non-zero exit.
#include "cli/command_line.h"
#include "commands/info.h"
#include "commands/module_info.h"
#include "console/terminal.h"

#include "tovrin_version.h"

#include <iostream>

using namespace tovrin_host;

int main(int argc, char** argv) {
    // Drops argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine command_line;
    // Progress bars are drawn only when stderr is a terminal; align follows render's setting.
    command_line.render.progress = stderr_is_terminal();
    command_line.align.progress = command_line.render.progress;
    std::string error;
    if (!parse_command_line(args, command_line, error)) {
        // A parse failure prints the error and the usage and exits with status 2, unlike a failed
        // command's 1.
        std::cerr << "tovrin-host: " << error << "\n" << kUsage;
        return 2;
    }
    bool ok = true;
    switch (command_line.command) {
    case CommandLine::Command::help:
        std::cout << kUsage;
        // With no arguments at all, the usage is printed and the exit status is 2; an explicit
        // request for help exits 0.
        return args.empty() ? 2 : 0;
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
        ok = run_align(command_line.align, std::cout, std::cerr, error);
        break;
    case CommandLine::Command::moduleinfo:
        ok = write_module_info(command_line.moduleinfo_bundle, command_line.moduleinfo_output,
                               std::cout, error);
        break;
    case CommandLine::Command::version:
        std::cout << "tovrin-host " << tovrin::product_version << "\n";
        break;
    }
    if (!ok) {
        // stdout is flushed first so that output already written appears before the error line
        // when both share a terminal.
        std::cout.flush();
        std::cerr << "tovrin-host: " << error << "\n";
        return 1;
    }
    return 0;
}
