/*
 * Keeps timers and descriptor handlers in two vectors and services them in step(). A pass runs the
 * due timers first, then makes one poll() over every registered descriptor, with a timeout no
 * later than the next due timer or the caller's deadline. runUntil and runFor repeat step until
 * their condition holds or their deadline passes. Callbacks run from copies of the lists, and each
 * handler is checked for registration just before it is called, which is how a removal made inside
 * a callback takes effect at once.
 */
#include "test_run_loop.h"

#include <poll.h>

#include <algorithm>

namespace tovrin::test {

using VSTGUI::X11::IEventHandler;
using VSTGUI::X11::ITimerHandler;

bool TestRunLoop::registerEventHandler(int fd, IEventHandler* handler) {
    // Only one entry per handler: registering the same handler again, even with another
    // descriptor, is refused.
    if (fd < 0 || !handler || handlerRegistered(handler))
        return false;
    handlers.push_back({fd, handler});
    return true;
}

bool TestRunLoop::unregisterEventHandler(IEventHandler* handler) {
    const auto before = handlers.size();
    // Removes every entry for the handler and reports whether there was one, so a second
    // unregister returns false.
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [handler](const Handler& h) { return h.handler == handler; }),
                   handlers.end());
    return handlers.size() != before;
}

bool TestRunLoop::registerTimer(uint64_t intervalMs, ITimerHandler* handler) {
    // A zero interval must be refused, because intervalOf uses 0 to mean "not registered". The
    // first tick comes one interval after registration.
    if (intervalMs == 0 || !handler || timerRegistered(handler))
        return false;
    timerList.push_back(
        {handler, intervalMs, Clock::now() + std::chrono::milliseconds(intervalMs)});
    return true;
}

bool TestRunLoop::unregisterTimer(ITimerHandler* handler) {
    const auto before = timerList.size();
    timerList.erase(std::remove_if(timerList.begin(), timerList.end(),
                                   [handler](const Timer& t) { return t.handler == handler; }),
                    timerList.end());
    return timerList.size() != before;
}

uint64_t TestRunLoop::intervalOf(const ITimerHandler* handler) const {
    for (const Timer& t : timerList)
        if (t.handler == handler)
            return t.intervalMs;
    // Zero means absent, since no registered timer holds interval 0.
    return 0;
}

std::vector<uint64_t> TestRunLoop::timerIntervals() const {
    std::vector<uint64_t> result;
    for (const Timer& t : timerList)
        result.push_back(t.intervalMs);
    return result;
}

bool TestRunLoop::timerRegistered(const ITimerHandler* handler) const {
    return intervalOf(handler) != 0;
}

bool TestRunLoop::handlerRegistered(const IEventHandler* handler) const {
    return std::any_of(handlers.begin(), handlers.end(),
                       [handler](const Handler& h) { return h.handler == handler; });
}

void TestRunLoop::step(Clock::duration wait) {
    const auto now = Clock::now();
    std::vector<ITimerHandler*> due;
    // Due timers are collected before any of them runs. Each is rescheduled from now, not from its
    // old due time: a 16 ms timer due at 100 ms but seen at 105 ms next falls due at 121 ms, with
    // no catch-up ticks.
    for (Timer& t : timerList)
        if (t.due <= now) {
            due.push_back(t.handler);
            t.due = now + std::chrono::milliseconds(t.intervalMs);
        }
    for (ITimerHandler* handler : due)
        if (timerRegistered(handler))
            handler->onTimer();

    auto next = Clock::now() + wait;
    // The wait ends at the caller's deadline or at the next due timer, whichever is sooner.
    for (const Timer& t : timerList)
        next = std::min(next, t.due);
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
    // Descriptors and owners are copied so that onEvent may change the handler list.
    std::vector<pollfd> fds;
    std::vector<IEventHandler*> owners;
    for (const Handler& h : handlers) {
        fds.push_back({h.fd, POLLIN, 0});
        owners.push_back(h.handler);
    }
    const int ready =
        poll(fds.data(), fds.size(), std::max<int>(0, static_cast<int>(timeout.count())));
    // On a timeout or an error there is nothing to dispatch, and the caller's loop tries again.
    if (ready <= 0)
        return;
    for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents != 0 && handlerRegistered(owners[i]))
            owners[i]->onEvent();
}

void TestRunLoop::runFor(int ms) {
    runUntil([] { return false; }, ms);
}

bool TestRunLoop::runUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    // done is checked before each pass, so a condition that already holds returns true without
    // running the loop.
    while (!done()) {
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        // Waiting at most the remaining time keeps a pass from running past the deadline.
        step(deadline - now);
    }
    return true;
}

} // namespace tovrin::test
