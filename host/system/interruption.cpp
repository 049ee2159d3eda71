/*
 * Keeps a fixed table of paths to delete when the process is interrupted. A RemovedOnInterrupt
 * claims a free slot, copies its path in and marks the slot armed. remove_registered_paths deletes
 * the files of armed slots only. The destructor frees the slot again.
 */
#include "system/interruption.h"

#include <atomic>
#include <cstring>
#include <iterator>

namespace tovrin_host {

namespace {
enum SlotState { kFree, kFilling, kArmed };

struct Slot {
    std::atomic<int> state{kFree};
    char path[4096];
};
// Outputs written at once: a render, its preset and a report, with room to spare.
Slot g_slots[16];
} // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& path) {
    // The path and its terminating null must fit in 4096 bytes; a longer path takes no slot.
    if (path.size() >= sizeof g_slots[0].path)
        return;
    for (int i = 0; i < static_cast<int>(std::size(g_slots)); ++i) {
        int expected = kFree;
        // The compare-and-swap lets only one constructor claim a free slot. While a slot is
        // filling, the handler skips it, so it never reads a half-copied path.
        if (g_slots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
            g_slots[i].state.store(kArmed);
            slot_ = i;
            return;
        }
    }
}

// Frees the slot without deleting anything; the path stops being guarded.
RemovedOnInterrupt::~RemovedOnInterrupt() {
    if (slot_ >= 0)
        g_slots[slot_].state.store(kFree);
}

void remove_registered_paths() {
    for (Slot& slot : g_slots)
        if (slot.state.load() == kArmed)
            remove_file_now(slot.path);
}

} // namespace tovrin_host
