// A platform timer on the thread's message queue (SetTimer without a window): it fires while
// the thread dispatches messages. Main (user-interface) thread only.
#pragma once

#include <windows.h>

#include "toolkit/platform/iplatformtimer.h"

namespace VSTGUI {
namespace Win32 {

class Timer final : public IPlatformTimer {
public:
    explicit Timer(IPlatformTimerCallback* callback) : callback(callback) {}
    ~Timer() override { stop(); }

    // Restarts with the new period when already running.
    bool start(uint32_t periodMs) override;
    bool stop() override;

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD);

    IPlatformTimerCallback* callback;
    UINT_PTR id = 0; // non-zero while running
};

} // namespace Win32
} // namespace VSTGUI
