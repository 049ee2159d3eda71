// What the tool does when the user interrupts it (Linux: SIGINT, SIGTERM; Windows: Ctrl-C,
// Ctrl-Break, a closed console): partial outputs are removed and the process ends with the
// usual status. On Linux the handler removes the registered paths and raises the signal again
// with its default action, so the parent sees the process killed by it (a shell shows 130 or
// 143). On Windows the handler, on a thread of its own, asks the run to stop; the main thread
// stops at its next write, removes what it wrote and exits with 130. A run busy elsewhere is
// ended by the handler after a grace period (well within the 5 s the system gives on close),
// with the registered paths removed and exit code 130.
#pragma once

#include <string>

namespace tovrin_host {

constexpr int kInterruptedExitStatus = 130;

// Installs the handlers; once, at the start of the program.
void handle_interruptions();

// Whether an interruption asked the run to stop. Any thread; never true on Linux, where the
// process ends in the handler.
bool interrupt_requested();

// While it lives, a path removed when the process is interrupted. The path is copied into a
// fixed table so that the handler reads it without allocating or locking; when the table is
// full the path goes unguarded. Main thread.
class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(const std::string& path);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

private:
    int slot_ = -1;
};

// For the platform's handler: removes every registered path. Async-signal-safe.
void remove_registered_paths();
// The platform's removal of one file (UTF-8); async-signal-safe on Linux.
void remove_file_now(const char* path);

} // namespace tovrin_host
