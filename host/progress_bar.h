// A one-line progress bar redrawn in place on a terminal.
#pragma once

#include <cstdint>
#include <cstdio>

namespace tovrin_host {

// True when stderr is an interactive terminal.
bool stderr_is_terminal();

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
