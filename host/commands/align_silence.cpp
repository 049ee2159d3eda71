/*
 * Scans a reader block by block for any sample at or above the silence threshold within a frame
 * range, and words why a file counts as silent.
 */
#include "commands/align_silence.h"

#include "fx/number_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tovrin_host {

bool is_silent(AudioReader& reader, int channel, std::int64_t from, std::int64_t to) {
    // −80 dB converts to a linear peak of 10^(−80/20) = 0.0001.
    const double threshold = std::pow(10.0, kSilenceThresholdDb / 20.0);
    const int channels = reader.format().channels;
    constexpr std::int64_t kBlock = 4096;
    std::vector<double> block(static_cast<size_t>(kBlock * channels));
    std::int64_t position = 0;
    for (std::int64_t got;
         (to < 0 || position < to) && (got = reader.read(block.data(), kBlock)) > 0;
         position += got) {
        // Clips the range to this block: with from = 5000 and the block starting at frame 4096,
        // the scan begins at frame 904 of it.
        const std::int64_t first = std::max<std::int64_t>(0, from - position);
        const std::int64_t last = to < 0 ? got : std::min(got, to - position);
        for (std::int64_t f = first; f < last; ++f)
            for (int c = 0; c < channels; ++c)
                if ((channel == 0 || channel == c + 1) &&
                    std::fabs(block[static_cast<size_t>(f * channels + c)]) >= threshold)
                    return false;
    }
    return true;
}

std::string silence_text(const AudioReader& reader) {
    // A file with no frames gets its own wording instead of the threshold.
    if (reader.frames() == 0)
        return "holds no audio";
    return "is silent: nothing above " + fxparams::format_fixed(kSilenceThresholdDb, 0) + " dBFS";
}

} // namespace tovrin_host
