/*
 * Draws a 40-column bar on stderr and redraws it only when the whole percentage changes; on
 * destruction it clears the line if anything was drawn.
 */
#include "console/progress_bar.h"

namespace tovrin_host {

ProgressBar::ProgressBar(bool enabled, std::int64_t total)
    : enabled_(enabled && total > 0), total_(total) {}

ProgressBar::~ProgressBar() {
    if (enabled_ && shown_ >= 0)
        std::fputs("\r\033[K", stderr); // clear the line
}

void ProgressBar::update(std::int64_t done) {
    if (!enabled_)
        return;
    constexpr int width = 40;
    // Example: done 37 of total 200 gives 18 percent and 18 × 40 / 100 = 7 filled columns.
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent == shown_)
        return;
    shown_ = percent;
    const int filled = percent * width / 100;
    char bar[width + 1];
    for (int i = 0; i < width; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[width] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}

} // namespace tovrin_host
