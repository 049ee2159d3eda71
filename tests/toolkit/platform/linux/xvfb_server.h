// A private X server (Xvfb) for tests that need a display: started on first use on a free
// display number, named in DISPLAY for the rest of the process, stopped at exit.
#pragma once

#include <string>

namespace tovrin::test {

class XvfbServer {
public:
    // The process's server, started on first call. Fails the calling test (and returns null)
    // when Xvfb cannot start.
    static XvfbServer* shared();
    ~XvfbServer();

    // ":N"
    const std::string& display() const { return name; }

private:
    XvfbServer() = default;
    bool start();

    int pid = -1;
    std::string name;
};

} // namespace tovrin::test
