// Helper threads that run a job over a fixed set of items, one round at a time, together with
// the calling thread. Items are claimed one by one, so that a helper the system does not run in
// time leaves its share to the others instead of holding up the round.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tovrin_host {

class RoundPool {
public:
    // job(worker, item): worker 0 is the calling thread, 1 … helpers the helper threads; one
    // worker runs one item at a time, and every item runs once per round.
    RoundPool(std::size_t helpers, std::size_t items,
              std::function<void(std::size_t worker, std::size_t item)> job);
    // Stops and joins the helpers (between rounds).
    ~RoundPool();
    RoundPool(const RoundPool&) = delete;
    RoundPool& operator=(const RoundPool&) = delete;

    // Runs every item once; returns when all are done. What the calling thread wrote before
    // is visible to the job, and what the job wrote is visible after.
    void run_round();

private:
    void claim(std::size_t worker);
    void help(std::size_t worker);

    std::function<void(std::size_t, std::size_t)> job_;
    std::size_t items_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    std::uint64_t round_ = 0;
    bool stop_ = false;
    std::atomic<std::size_t> next_, finished_{0};
    std::vector<std::thread> helpers_;
};

} // namespace tovrin_host
