// A host run loop for tests: file descriptors watched with poll(), timers on the monotonic
// clock, everything run on the calling thread while runFor/runUntil runs. Handlers may
// register and unregister (themselves or others) from their callbacks; an unregistered
// handler is never called again.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "toolkit/platform/linux/x11_frame_config.h"

namespace tovrin::test {

// The limit of a wait for something that is bound to happen (a window mapped, a repaint, an
// event handled): long enough for a machine busy with other work and for a memory checker,
// and never spent when things go right, since waits end as soon as their event comes.
inline constexpr int patienceMs = 60000;

class TestRunLoop final : public VSTGUI::X11::IRunLoop {
public:
    using Clock = std::chrono::steady_clock;

    void remember() override { ++references; }
    void forget() override {
        if (--references == 0)
            delete this;
    }

    bool registerEventHandler(int fd, VSTGUI::X11::IEventHandler* handler) override;
    bool unregisterEventHandler(VSTGUI::X11::IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, VSTGUI::X11::ITimerHandler* handler) override;
    bool unregisterTimer(VSTGUI::X11::ITimerHandler* handler) override;

    // Runs for `ms` milliseconds.
    void runFor(int ms);
    // Runs until `done` holds (checked at least every 5 ms) or `ms` milliseconds passed;
    // returns whether `done` held.
    bool runUntil(const std::function<bool()>& done, int ms);

    size_t eventHandlers() const { return handlers.size(); }
    size_t timers() const { return timerList.size(); }
    // The intervals of the registered timers, in registration order.
    std::vector<uint64_t> timerIntervals() const;

private:
    struct Handler {
        int fd;
        VSTGUI::X11::IEventHandler* handler;
    };
    struct Timer {
        VSTGUI::X11::ITimerHandler* handler;
        uint64_t intervalMs;
        Clock::time_point due;
    };
    // One pass: due timers, then descriptors ready within `wait`.
    void step(Clock::duration wait);
    uint64_t intervalOf(const VSTGUI::X11::ITimerHandler* handler) const;
    bool timerRegistered(const VSTGUI::X11::ITimerHandler* handler) const;
    bool handlerRegistered(const VSTGUI::X11::IEventHandler* handler) const;

    int references = 1;
    std::vector<Handler> handlers;
    std::vector<Timer> timerList;
};

} // namespace tovrin::test
