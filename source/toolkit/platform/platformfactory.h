// The process-wide source of platform objects: windows, timers and the clock. Exactly one
// factory is installed at a time, from library set-up to tear-down; the native backends
// install theirs, tests install a headless one. Main (user-interface) thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/crect.h"
#include "toolkit/platform/iplatformframe.h"
#include "toolkit/platform/iplatformtimer.h"
#include "toolkit/platform/platformtype.h"

namespace VSTGUI {

class IPlatformFactory {
public:
    virtual ~IPlatformFactory() = default;

    // A monotonic clock in milliseconds.
    virtual uint64_t getTicks() const = 0;
    // A window of `size` (window pixels) inside the native `parent` of kind `type`, reporting
    // to `callback`; null when the type is not supported or the window cannot be made.
    virtual std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback,
                                                        const CRect& size, void* parent,
                                                        PlatformType type,
                                                        IPlatformFrameConfig* config) = 0;
    // A stopped timer that calls `callback`; null when the platform has no timers.
    virtual std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) = 0;
};

// Installs `factory` as the process's factory. False, leaving the installed one in place,
// when one is installed already or `factory` is null.
bool installPlatformFactory(std::unique_ptr<IPlatformFactory> factory);
// Destroys the installed factory, if any. Every frame and timer it made must be gone.
void uninstallPlatformFactory();
// The installed factory, or null.
IPlatformFactory* getPlatformFactory();

} // namespace VSTGUI
