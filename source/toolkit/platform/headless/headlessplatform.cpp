/*
 * Stands in for a real platform with a virtual clock and windowless frames. Timers and frames add
 * themselves to the platform's liveTimers and liveFrames on construction and remove themselves on
 * destruction. advanceTime() moves the clock and fires due timers in order of due time. Frames
 * record size, invalidations, mouse state and a pending popup menu for inspection.
 * ScopedHeadlessPlatform installs a platform for its own lifetime.
 */
#include "toolkit/platform/headless/headlessplatform.h"

#include <algorithm>
#include <utility>

namespace VSTGUI {

// --- Timers ---

class HeadlessTimer final : public IPlatformTimer {
public:
    HeadlessTimer(HeadlessPlatform& platform, IPlatformTimerCallback* callback)
        : platform(platform), callback(callback) {
        // The destructor reaches back into platform, so each timer must be destroyed before its
        // platform.
        platform.liveTimers.push_back(this);
    }
    ~HeadlessTimer() override {
        auto& timers = platform.liveTimers;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }

    bool start(uint32_t periodMs) override {
        if (periodMs == 0)
            return false;
        period = periodMs;
        // Due time counts from the virtual clock: start(100) at now 250 gives due 350, and a
        // restart moves it.
        due = platform.now + periodMs;
        running = true;
        return true;
    }
    bool stop() override { return std::exchange(running, false); }

    bool running = false;
    uint64_t period = 0;
    uint64_t due = 0;
    HeadlessPlatform& platform;
    IPlatformTimerCallback* callback;
};

HeadlessPlatform::~HeadlessPlatform() = default;

std::unique_ptr<IPlatformTimer> HeadlessPlatform::createTimer(IPlatformTimerCallback* callback) {
    if (!callback)
        return nullptr;
    return std::make_unique<HeadlessTimer>(*this, callback);
}

size_t HeadlessPlatform::runningTimers() const {
    return static_cast<size_t>(std::count_if(liveTimers.begin(), liveTimers.end(),
                                             [](const HeadlessTimer* t) { return t->running; }));
}

void HeadlessPlatform::advanceTime(uint64_t ms) {
    const uint64_t target = now + ms;
    for (;;) {
        HeadlessTimer* next = nullptr;
        // Rescanned after every tick because a callback may add, remove, start or stop timers; the
        // strict < lets the earlier entry win a tie.
        for (HeadlessTimer* timer : liveTimers)
            if (timer->running && timer->due <= target && (!next || timer->due < next->due))
                next = timer;
        if (!next)
            break;
        // The clock moves to the due time and due advances before the callback, so a start()
        // inside the callback overrides the new due. Example from now 0 with period 100,
        // advanceTime(250): ticks at 100 and 200, then now is 250 and due is 300. start() rejects
        // a period of 0, so the loop ends.
        now = next->due;
        next->due += next->period;
        next->callback->fire();
    }
    now = target;
}

// --- Frames ---

std::unique_ptr<IPlatformFrame> HeadlessPlatform::createFrame(IPlatformFrameCallback* callback,
                                                              const CRect& size, void* parent,
                                                              PlatformType type,
                                                              IPlatformFrameConfig* /*config*/) {
    if (refuseFrames || !callback || !parent)
        return nullptr;
    return std::make_unique<HeadlessFrame>(*this, callback, size, parent, type);
}

HeadlessFrame::HeadlessFrame(HeadlessPlatform& platform, IPlatformFrameCallback* callback,
                             const CRect& size, void* parent, PlatformType type)
    : platform(platform), callback(callback), windowSize(size), parentWindow(parent),
      windowType(type) {
    platform.liveFrames.push_back(this);
}

HeadlessFrame::~HeadlessFrame() {
    auto& frames = platform.liveFrames;
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

bool HeadlessFrame::getSize(CRect& size) const {
    size = windowSize;
    return true;
}

bool HeadlessFrame::setSize(const CRect& size) {
    if (refuseResize)
        return false;
    windowSize = size;
    return true;
}

bool HeadlessFrame::invalidRect(const CRect& rect) {
    invalidated.push_back(rect);
    return true;
}

bool HeadlessFrame::getCurrentMousePosition(CPoint& where) const {
    // With pointerUnknown set, both queries fail and leave their output untouched.
    if (pointerUnknown)
        return false;
    where = mouse;
    return true;
}

bool HeadlessFrame::getCurrentModifiers(Modifiers& held) const {
    if (pointerUnknown)
        return false;
    held = modifiers;
    return true;
}

// --- Installation ---

ScopedHeadlessPlatform::ScopedHeadlessPlatform() {
    auto platform = std::make_unique<HeadlessPlatform>();
    // The pointer is taken before the move and kept only if installation succeeds, so the
    // destructor uninstalls only a platform this object installed.
    HeadlessPlatform* candidate = platform.get();
    if (installPlatformFactory(std::move(platform)))
        installed = candidate;
}

ScopedHeadlessPlatform::~ScopedHeadlessPlatform() {
    if (installed)
        uninstallPlatformFactory();
}

bool HeadlessFrame::showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done) {
    if (refusePopups)
        return false;
    // A still-open popup is answered with -1 before the new one replaces it.
    choosePopupItem(-1); // the last one closes
    popup = spec;
    popupDone = std::move(done);
    return true;
}

void HeadlessFrame::choosePopupItem(int32_t item) {
    // The callback is taken out and cleared before the call, so a done that opens another popup or
    // chooses again does not run this callback twice.
    PopupMenuDone done = std::move(popupDone);
    popupDone = nullptr;
    if (done)
        done(item);
}

} // namespace VSTGUI
