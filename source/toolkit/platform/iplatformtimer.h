// A periodic timer of the platform, firing on the main (user-interface) thread.
#pragma once

#include <cstdint>

namespace VSTGUI {

class IPlatformTimerCallback {
public:
    // Called once per period while the timer runs. The call may stop or destroy the timer
    // that made it; a backend touches nothing of that timer after the call returns.
    virtual void fire() = 0;

protected:
    ~IPlatformTimerCallback() = default;
};

class IPlatformTimer {
public:
    // Destroying a timer stops it.
    virtual ~IPlatformTimer() = default;

    // Starts firing every `periodMs` milliseconds (> 0). False when it could not start.
    virtual bool start(uint32_t periodMs) = 0;
    // Stops firing. False when it was not running.
    virtual bool stop() = 0;
};

} // namespace VSTGUI
