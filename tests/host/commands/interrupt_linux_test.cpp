// An interrupted render through the real executable: SIGINT and SIGTERM, sent once the partial
// output exists, end the process by that signal (a shell shows 130 and 143) and leave no file.
#include "audio/audio_fixture.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace fs = std::filesystem;

TEST(Interrupt, SignalEndsTheRenderAndLeavesNoFile) {
    TempFolder folder;
    // Long enough at one frame per block that the render is still running when signalled.
    Audio input{{48000.0, 1, SampleFormat::pcm16}, std::vector<double>(4'000'000, 0.25)};
    write_audio(folder.file("in.wav"), input);
    const std::string bundle = tovrin_bundle_folder();
    const std::string in = folder.file("in.wav"), out = folder.file("out.wav");

    for (int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal_number));
        std::vector<std::string> args = {TOVRIN_HOST_EXE, "render", bundle,         in, out,
                                         "--block",       "1",      "--no-progress"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        // The partial output appears once the plug-in runs; generous for a busy machine.
        int status = 0;
        bool exited = false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!fs::exists(fs::u8path(out + ".partial")) &&
               std::chrono::steady_clock::now() < give_up)
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            } else {
                std::this_thread::yield();
            }
        ASSERT_FALSE(exited) << "the render ended before its partial output appeared";
        kill(pid, signal_number);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_FALSE(fs::exists(fs::u8path(out + ".partial")));
        EXPECT_FALSE(fs::exists(fs::u8path(out)));
    }
}
