// Interruptions on Linux: SIGINT and SIGTERM remove the registered paths and end the process
// by the same signal.
#include "system/interruption.h"

#include <signal.h>
#include <unistd.h>

namespace tovrin_host {

namespace {
// Runs with the signal's action already reset to the default (SA_RESETHAND) and not blocked
// (SA_NODEFER), so raising it again ends the process as the signal would have.
void on_signal(int signal_number) {
    remove_registered_paths();
    raise(signal_number);
}
} // namespace

void handle_interruptions() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool interrupt_requested() {
    return false;
}

void remove_file_now(const char* path) {
    unlink(path);
}

} // namespace tovrin_host
