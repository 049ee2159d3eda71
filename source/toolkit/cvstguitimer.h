// A periodic timer on the main (user-interface) thread, made by the platform factory. Each
// tick calls a function or sends kMsgTimer to a target object. The timer keeps itself alive
// during a tick, so the tick may stop or release it. Heap-only; release it with forget(),
// which stops it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "toolkit/cbaseobject.h"
#include "toolkit/platform/iplatformtimer.h"

namespace VSTGUI {

class CVSTGUITimer final : public CBaseObject {
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;

    // Sent to the target on each tick (compare by pointer).
    static const IdStringPtr kMsgTimer;

    // Calls `callback` every `fireTimeMs` milliseconds; starts at once unless `doStart` is
    // false.
    explicit CVSTGUITimer(const CallbackFunc& callback, uint32_t fireTimeMs = 100,
                          bool doStart = true);
    explicit CVSTGUITimer(CallbackFunc&& callback, uint32_t fireTimeMs = 100, bool doStart = true);
    // Sends target->notify(timer, kMsgTimer) every `fireTimeMs` milliseconds; `target` is not
    // owned and must outlive the running timer. Does not start unless `doStart` is true.
    explicit CVSTGUITimer(CBaseObject* target, uint32_t fireTimeMs = 100, bool doStart = false);

    // Starts the timer unless it runs already (it never restarts a running one). True when
    // it runs; false when the platform has no timer for it (no platform, or a period of 0).
    bool start();
    // True when it was running.
    bool stop();
    bool isRunning() const { return platformTimer != nullptr; }
    // Changes the period; a running timer goes on at the new period. False when unchanged.
    bool setFireTime(uint32_t newFireTimeMs);
    uint32_t getFireTime() const { return fireTime; }

    void beforeDelete() override;

private:
    ~CVSTGUITimer() override;
    void fire();

    class PlatformCallback final : public IPlatformTimerCallback {
    public:
        explicit PlatformCallback(CVSTGUITimer& timer) : timer(timer) {}
        void fire() override { timer.fire(); }

    private:
        CVSTGUITimer& timer;
    };

    PlatformCallback platformCallback{*this};
    std::unique_ptr<IPlatformTimer> platformTimer;
    // A platform timer stopped during its own tick, destroyed when the tick returns.
    std::unique_ptr<IPlatformTimer> retiredTimer;
    bool firing = false;
    uint32_t fireTime;
    CallbackFunc callback;
    CBaseObject* target = nullptr;
};

} // namespace VSTGUI
