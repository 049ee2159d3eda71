// An interrupted render through the real executable: SIGINT and SIGTERM, sent once the partial
// output exists, end the process by that signal (a shell shows 130 and 143) and leave no file.
// The Windows build under Wine gets Ctrl-C as Wine delivers it (a SIGINT to its process) and
// exits with 130, leaving no file.
#include "audio/audio_fixture.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace fs = std::filesystem;

namespace {

pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits, with a limit generous for a busy machine, until path exists; false when the process
// ended first or the limit passed.
bool wait_for_file(const std::string& path, pid_t pid) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!fs::exists(fs::u8path(path))) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid || std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A render long enough at one frame per block to be still running when signalled.
class Interrupt : public ::testing::Test {
protected:
    void SetUp() override {
        write_audio(in, {{48000.0, 1, SampleFormat::pcm16}, std::vector<double>(4'000'000, 0.25)});
    }
    std::vector<std::string> render_args(const std::string& bundle) const {
        return {"render", bundle, in, out, "--block", "1", "--no-progress"};
    }
    void expect_nothing_left() const {
        EXPECT_FALSE(fs::exists(fs::u8path(out + ".partial")));
        EXPECT_FALSE(fs::exists(fs::u8path(out)));
    }

    TempFolder folder;
    const std::string in = folder.file("in.wav");
    const std::string out = folder.file("out.wav");
};

} // namespace

TEST_F(Interrupt, SignalEndsTheRenderAndLeavesNoFile) {
    for (int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal_number));
        std::vector<std::string> args = render_args(tovrin_bundle_folder());
        args.insert(args.begin(), TOVRIN_HOST_EXE);
        const pid_t pid = spawn(args);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(wait_for_file(out + ".partial", pid)) << "no partial output while running";
        kill(pid, signal_number);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), signal_number);
        expect_nothing_left();
    }
}

#ifdef WIN_BUILD_DIR
TEST_F(Interrupt, CtrlCUnderWineExitsWith130AndLeavesNoFile) {
    const fs::path win = fs::u8path(WIN_BUILD_DIR);
    const auto host = win / "host" / "tovrin-host.exe";
    if (!fs::exists(host) || !fs::exists(win / "tovrin.vst3"))
        GTEST_SKIP() << "no Windows build at " << win << " (scripts/build win)";
    std::vector<std::string> args = render_args("Z:" + (win / "tovrin.vst3").u8string());
    args.insert(args.begin(), {WINE_RUN, host.u8string()});
    const pid_t runner = spawn(args);
    ASSERT_GT(runner, 0);
    ASSERT_TRUE(wait_for_file(out + ".partial", runner)) << "no partial output while running";
    // The Windows program is the runner's child; Wine turns SIGINT into a Ctrl-C event.
    pid_t program = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        pid_t parent = 0;
        if (stat >> pid >> name >> state >> parent && parent == runner)
            program = std::stoi(pid);
    }
    ASSERT_GT(program, 0);
    kill(program, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(runner, &status, 0), runner);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    expect_nothing_left();
}
#endif
