// Interruptions on Windows: Ctrl-C, Ctrl-Break and closing the console (also log-off and
// shut-down) ask the run to stop; the handler, on its own thread, ends the process after a
// grace period if the main thread has not by then.
#include "system/interruption.h"

#include <windows.h>

#include <atomic>

namespace tovrin_host {

namespace {
std::atomic<bool> g_requested{false};

// Time for the main thread to stop and remove its outputs itself; the system ends a process
// about 5 s after its console was closed.
constexpr DWORD kGraceMs = 3000;

BOOL WINAPI on_console_event(DWORD) {
    g_requested.store(true);
    Sleep(kGraceMs);
    remove_registered_paths();
    ExitProcess(kInterruptedExitStatus);
    return TRUE;
}
} // namespace

void handle_interruptions() {
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

bool interrupt_requested() {
    return g_requested.load();
}

void remove_file_now(const char* path) {
    wchar_t wide[4096];
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 4096) > 0)
        DeleteFileW(wide);
}

} // namespace tovrin_host
