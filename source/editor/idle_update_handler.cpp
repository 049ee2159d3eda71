/*
 * Keeps one process-wide timer that triggers the SDK UpdateHandler's deferred updates, counted up
 * and down by open editors. The count is atomic and lives, together with the timer pointer, in a
 * function-local static.
 */
#include "editor/idle_update_handler.h"

#include "base/source/updatehandler.h"
#include "toolkit/cvstguitimer.h"

#include <atomic>

namespace tovrin {

namespace {

// Integer division gives 33 ms, about thirty deliveries a second.
constexpr std::uint32_t updatePeriodMs = 1000 / 30;

struct SharedState {
    std::atomic<std::uint32_t> users{0};
    VSTGUI::CVSTGUITimer* timer = nullptr;
};

SharedState& state() {
    static SharedState shared;
    return shared;
}

void deliverDeferredUpdates(VSTGUI::CVSTGUITimer*) {
    if (Steinberg::UpdateHandler* handler = Steinberg::UpdateHandler::instance())
        handler->triggerDeferedUpdates();
}

} // namespace

void IdleUpdateHandler::start() {
    SharedState& shared = state();
    // Only the call that raises the count from 0 creates the timer; a timer still left from before
    // is released after the new one exists.
    if (shared.users.fetch_add(1) != 0)
        return;
    VSTGUI::CVSTGUITimer* previous = shared.timer;
    shared.timer = new VSTGUI::CVSTGUITimer(deliverDeferredUpdates, updatePeriodMs, true);
    if (previous)
        previous->forget();
}

void IdleUpdateHandler::stop() {
    SharedState& shared = state();
    std::uint32_t count = shared.users.load();
    // The compare-exchange loop decrements only from a positive count, so an extra stop() cannot
    // wrap it below zero; afterwards count holds the value before the decrement, so 1 means this
    // was the last user.
    do {
        if (count == 0)
            return;
    } while (!shared.users.compare_exchange_weak(count, count - 1));
    if (count == 1 && shared.timer) {
        shared.timer->forget();
        shared.timer = nullptr;
    }
}

void IdleUpdateHandler::shutdown() {
    SharedState& shared = state();
    shared.users.store(0);
    if (shared.timer) {
        shared.timer->forget();
        shared.timer = nullptr;
    }
}

std::uint32_t IdleUpdateHandler::users() {
    return state().users.load();
}

bool IdleUpdateHandler::isRunning() {
    const SharedState& shared = state();
    return shared.timer && shared.timer->isRunning();
}

} // namespace tovrin
