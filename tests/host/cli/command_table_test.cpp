#include "cli/command_line.h"
#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "cli/man_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace tovrin_host;

namespace {
std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}
} // namespace

// The man page is written from the tables; the committed one must be what they give today.
TEST(CommandTable, TheManPageIsTheTablesPage) {
    const std::string committed = read_text(TOVRIN_SOURCE_DIR "/doc/tovrin-host.1");
    const std::string page = man_page();
    if (committed != page) {
        std::ofstream("tovrin-host.1", std::ios::binary) << page;
        FAIL() << "doc/tovrin-host.1 differs from the command table's page: copy the "
                  "tovrin-host.1 this test wrote into its working folder over it";
    }
    for (const ExitStatusRow& row : exit_status_table())
        EXPECT_NE(page.find(".B " + std::to_string(row.code) + "\n"), std::string::npos)
            << row.code;
}

// The READMEs' tables of exit statuses (the repository's and the user's manual, every
// download's README) hold the code's rows, word for word.
TEST(CommandTable, TheReadmesListEveryExitStatus) {
    for (const char* path : {"/README.md", "/doc/MANUAL.md"}) {
        const std::string readme = read_text(std::string(TOVRIN_SOURCE_DIR) + path);
        for (const ExitStatusRow& row : exit_status_table()) {
            const std::string line =
                "| " + std::to_string(row.code) + " | " + std::string(row.meaning) + " |";
            EXPECT_NE(readme.find(line), std::string::npos) << path << ": " << line;
        }
    }
}

// Every option the table lists is one the parser knows for that command, and its help names it
// with its default.
TEST(CommandTable, TheParserKnowsEveryOptionOfTheTable) {
    for (const CommandSpec& command : command_table()) {
        // The help as one line per option: its continuation lines joined up.
        std::string help = command_help(command);
        for (size_t at; (at = help.find("\n      ")) != std::string::npos;)
            help.replace(at, 7, " ");
        EXPECT_NE(usage_text().find(synopsis(command, 94).substr(0, 20)), std::string::npos);
        for (const OptionSpec& option : command.options) {
            SCOPED_TRACE(std::string(command.name) + " " + option.name);
            CommandLine result;
            std::string error;
            std::vector<std::string> args = {command.name, option.name};
            if (*option.value)
                args.push_back("x");
            parse_command_line(args, result, error);
            EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
            EXPECT_EQ(error.find("needs a value"), std::string::npos) << error;
            EXPECT_NE(help.find(std::string("  ") + option.name), std::string::npos);
            if (*option.fallback) {
                EXPECT_NE(help.find(option.fallback), std::string::npos);
            }
        }
        EXPECT_NE(help.find(std::string("tovrin-host ") + command.example), std::string::npos);
    }
}

TEST(CommandTable, HelpIsAskedForInBothWays) {
    const struct {
        std::vector<std::string> args;
        const char* command; // whose help; empty: the usage
    } cases[] = {
        {{"align", "--help"}, "align"},
        {{"render", "b", "i", "--block", "0", "-h"}, "render"},
        {{"help", "snapshot"}, "snapshot"},
        {{"help"}, ""},
        {{"--help"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.command);
        CommandLine result;
        std::string error;
        ASSERT_TRUE(parse_command_line(c.args, result, error)) << error;
        EXPECT_EQ(result.command, CommandLine::Command::help);
        EXPECT_EQ(result.help_command, c.command);
    }
    CommandLine result;
    std::string error;
    EXPECT_FALSE(parse_command_line({"help", "mix"}, result, error));
    EXPECT_NE(error.find("\"mix\""), std::string::npos) << error;
}
