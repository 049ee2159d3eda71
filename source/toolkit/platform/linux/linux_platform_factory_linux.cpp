// The Linux platform: X11 windows through XCB and timers on the host's run loop.
#include <time.h>

#include <cstdint>

#include "toolkit/platform/linux/run_loop_registry_linux.h"
#include "toolkit/platform/linux/run_loop_timer_linux.h"
#include "toolkit/platform/linux/x11_frame_linux.h"
#include "toolkit/platform/nativeplatform.h"

namespace VSTGUI {
namespace {

// Makes frames and timers for this platform; both share the one registry below.
class LinuxPlatform final : public IPlatformFactory {
public:
    // Milliseconds from the monotonic clock, which wall-clock changes do not move; for example, 3
    // s and 250,000,000 ns give 3250.
    uint64_t getTicks() const override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint64_t>(now.tv_sec) * 1000u +
               static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    }

    // Accepts X11 parents (an XID passed as the pointer's value) with an X11::FrameConfig.
    std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size,
                                                void* parent, PlatformType type,
                                                IPlatformFrameConfig* config) override {
        if (type != PlatformType::kX11EmbedWindowID && type != PlatformType::kDefaultNative)
            return nullptr;
        // The parent window ID arrives in the pointer's bits. Zero is no window, and values above
        // 32 bits cannot be an xcb_window_t, so both are refused before the narrowing cast.
        const auto xid = reinterpret_cast<uintptr_t>(parent);
        if (xid == 0 || xid > UINT32_MAX)
            return nullptr;
        // The dynamic_cast yields null for a config of another type. The frame gets the same
        // registry that createTimer hands to timers.
        return X11::Frame::create(callback, size, static_cast<xcb_window_t>(xid),
                                  dynamic_cast<const X11::FrameConfig*>(config), runLoops);
    }

    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) override {
        // Refusing a null callback here means a timer always has a callback to fire.
        if (!callback)
            return nullptr;
        return std::make_unique<X11::RunLoopTimer>(runLoops, callback);
    }

private:
    // Timers keep a reference to this registry, so the factory must outlive every timer it made.
    X11::RunLoopRegistry runLoops;
};

} // namespace

std::unique_ptr<IPlatformFactory> createNativePlatformFactory(void* /*moduleHandle*/) {
    return std::make_unique<LinuxPlatform>();
}

} // namespace VSTGUI
