/*
 * Each round resets the counters under the mutex and wakes the helpers; then the caller and every
 * helper take item indices from next_ until it passes items_, and the thread that finishes the
 * last item wakes the caller waiting on done_.
 */
#include "system/round_pool.h"

namespace tovrin_host {

RoundPool::RoundPool(std::size_t helpers, std::size_t items,
                     std::function<void(std::size_t, std::size_t)> job)
    : job_(std::move(job)), items_(items), next_(items) {
    for (std::size_t worker = 1; worker <= helpers; ++worker)
        helpers_.emplace_back(&RoundPool::help, this, worker);
}

RoundPool::~RoundPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void RoundPool::claim(std::size_t worker) {
    // An item claimed after the round was reset belongs to the new round, whose data the
    // reset published.
    for (std::size_t item; (item = next_.fetch_add(1)) < items_;) {
        job_(worker, item);
        // fetch_add returns the old count: with 4 items, the thread whose add returns 3 finished
        // the round.
        if (finished_.fetch_add(1) + 1 == items_) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_all();
        }
    }
}

void RoundPool::help(std::size_t worker) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // round_ changes once per run_round, so a spurious wake-up cannot make a helper claim
            // twice in one round.
            start_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_)
                return;
            seen = round_;
        }
        claim(worker);
    }
}

void RoundPool::run_round() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = 0;
        next_ = 0; // last: from here on items can be claimed
        ++round_;
    }
    start_.notify_all();
    claim(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.load() == items_; });
}

} // namespace tovrin_host
