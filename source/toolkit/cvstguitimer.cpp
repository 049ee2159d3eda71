/*
 * Runs a CVSTGUITimer on an IPlatformTimer made by the platform factory: start() creates one whose
 * callback leads to fire(), stop() stops and releases it, and fire() calls the callback or
 * notifies the target. The firing flag links them. It blocks nested ticks, and it makes stop()
 * during a tick park the platform timer in retiredTimer.
 */
#include "toolkit/cvstguitimer.h"

#include <utility>

#include "toolkit/platform/platformfactory.h"

namespace VSTGUI {

const IdStringPtr CVSTGUITimer::kMsgTimer = "timer";

CVSTGUITimer::CVSTGUITimer(const CallbackFunc& callback, uint32_t fireTimeMs, bool doStart)
    : fireTime(fireTimeMs), callback(callback) {
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(CallbackFunc&& callback, uint32_t fireTimeMs, bool doStart)
    : fireTime(fireTimeMs), callback(std::move(callback)) {
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(CBaseObject* target, uint32_t fireTimeMs, bool doStart)
    : fireTime(fireTimeMs), target(target) {
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer() = default;

void CVSTGUITimer::beforeDelete() {
    stop();
}

bool CVSTGUITimer::start() {
    if (platformTimer)
        return true;
    // Outside a tick, a timer parked by an earlier tick can go now; during a tick it may still be
    // the one delivering it.
    if (!firing)
        retiredTimer.reset();
    IPlatformFactory* factory = getPlatformFactory();
    if (!factory || fireTime == 0)
        return false;
    std::unique_ptr<IPlatformTimer> timer = factory->createTimer(&platformCallback);
    if (!timer || !timer->start(fireTime))
        return false;
    platformTimer = std::move(timer);
    return true;
}

bool CVSTGUITimer::stop() {
    if (!platformTimer)
        return false;
    platformTimer->stop();
    // The platform timer of the tick under way must outlive the tick.
    if (firing && !retiredTimer)
        retiredTimer = std::move(platformTimer);
    else
        platformTimer.reset();
    return true;
}

bool CVSTGUITimer::setFireTime(uint32_t newFireTimeMs) {
    if (newFireTimeMs == fireTime)
        return false;
    // Example: setFireTime(0) on a running timer stops it, and start() then fails on the period of
    // 0, so the timer stays stopped and true is returned.
    const bool wasRunning = stop();
    fireTime = newFireTimeMs;
    if (wasRunning)
        start();
    return true;
}

void CVSTGUITimer::fire() {
    if (firing || !platformTimer)
        return;
    // The extra reference keeps the object alive if the callback forgets it; the forget() below
    // may then delete it.
    remember();
    firing = true;
    if (callback)
        callback(this);
    else if (target)
        target->notify(this, kMsgTimer);
    firing = false;
    forget();
}

} // namespace VSTGUI
