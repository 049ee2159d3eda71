// A one-line progress bar redrawn in place on a terminal.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tovrin_host {

class ProgressBar {
public:
    // Draws nothing unless enabled.
    ProgressBar(bool enabled, std::int64_t total);
    ~ProgressBar();
    void update(std::int64_t done);

private:
    bool enabled_;
    std::int64_t total_;
    int shown_ = -1;
};

} // namespace tovrin_host
