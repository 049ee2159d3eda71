// Pushes recordings into a measurement as a caller with whole buffers would: a segment's
// reference and tracks (each given for the same time as the reference) in chunks, in step,
// the tracks led in by zeros, then the break that ends the segment.
#pragma once

#include "align/measurement.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tovrin::testing {

// False when neither side takes a frame any more while frames are left (a stalled measurement).
inline bool push_segment(tovrin_align::Measurement& measurement,
                         const std::vector<double>& reference,
                         const std::vector<std::vector<double>>& tracks, std::int64_t chunk) {
    const std::vector<double> lead(static_cast<size_t>(measurement.lead_frames()), 0.0);
    for (size_t t = 0; t < tracks.size(); ++t)
        if (measurement.add_track(t, 0, lead.data(), static_cast<std::int64_t>(lead.size())) !=
            static_cast<std::int64_t>(lead.size()))
            return false;
    const auto rest = [chunk](const std::vector<double>& from, size_t at) {
        return std::min<std::int64_t>(chunk, static_cast<std::int64_t>(from.size() - at));
    };
    size_t r = 0;
    std::vector<size_t> at(tracks.size(), 0);
    for (;;) {
        std::int64_t moved = 0;
        if (r < reference.size()) {
            const std::int64_t n =
                measurement.add_reference(reference.data() + r, rest(reference, r));
            r += static_cast<size_t>(n);
            moved += n;
        }
        for (size_t t = 0; t < tracks.size(); ++t) {
            if (at[t] < tracks[t].size()) {
                const std::int64_t n =
                    measurement.add_track(t, 0, tracks[t].data() + at[t], rest(tracks[t], at[t]));
                at[t] += static_cast<size_t>(n);
                moved += n;
            }
        }
        bool left = r < reference.size();
        for (size_t t = 0; t < tracks.size(); ++t)
            left = left || at[t] < tracks[t].size();
        if (!left)
            break;
        if (moved == 0)
            return false;
    }
    measurement.end_segment();
    return true;
}

} // namespace tovrin::testing
