/*
 * Starts one Xvfb child per test process on first request. It learns the display number the server
 * chose through a pipe and puts it in DISPLAY, so X connections made later in the process find
 * this server. The static instance's destructor stops the server and reaps it at exit.
 */
#include "xvfb_server.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tovrin::test {

// Only the first call tries to start the server. If that attempt fails, the attempt is never
// repeated, and each later call fails its test and returns null.
XvfbServer* XvfbServer::shared() {
    static std::unique_ptr<XvfbServer> server;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<XvfbServer> candidate(new XvfbServer);
        if (candidate->start())
            server = std::move(candidate);
    }
    if (!server)
        ADD_FAILURE() << "Xvfb did not start";
    return server.get();
}

bool XvfbServer::start() {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid = fork();
    if (pid == 0) {
        // The server goes with the test, also when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // -displayfd makes Xvfb pick a free display itself and write the number to the pipe's
        // write end.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. The pipe then closes with nothing written, so the parent
        // reads an empty number and start() returns false.
        _exit(127);
    }
    // The parent closes its write end, so the read below ends at end-of-file if the child dies
    // without writing.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    // Xvfb writes the display number, then a newline, once it accepts connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        return false;
    name = ":" + number;
    // Overwrites any DISPLAY inherited from the environment.
    setenv("DISPLAY", name.c_str(), 1);
    return true;
}

XvfbServer::~XvfbServer() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        // Waits for the child so it does not linger as a zombie after the signal.
        waitpid(pid, nullptr, 0);
    }
}

} // namespace tovrin::test
