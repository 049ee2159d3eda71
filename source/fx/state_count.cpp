/*
 * Sizes a chain's state vector by running the chain on a counter that adds each stateful
 * operation's slots, scaled by the channel count. The branches of split and mid_side run on a
 * one-channel counter whose total is added once.
 */
#include "fx/fxops.h"

#include <algorithm>
#include <cmath>

namespace fxops {

sample& state_count::split(const chain_fn& left, const chain_fn& right) {
    state_count per_channel(1, false, sample_rate);
    left(per_channel);
    right(per_channel);
    total += per_channel.total;
    return *this;
}

sample& state_count::mid_side(const chain_fn& mid, const chain_fn& side) {
    state_count per_channel(1, false, sample_rate);
    mid(per_channel);
    // In mono mode only the mid chain's state is counted.
    if (stereo_mode) {
        side(per_channel);
    }
    total += per_channel.total;
    return *this;
}

sample& state_count::parallel(const chain_fn& a, const chain_fn& b) {
    a(*this);
    b(*this);
    return *this;
}

sample& state_count::repeat(std::uint64_t, const chain_fn& f) {
    f(*this);
    return *this;
}

sample& state_count::hold(std::uint64_t, const chain_fn& f) {
    // One slot per channel plus one, before the held chain's own state.
    total += channel_count + 1;
    f(*this);
    return *this;
}

sample& state_count::unit_delay() {
    total += channel_count;
    return *this;
}

sample& state_count::feedback(const chain_fn& f) {
    total += channel_count;
    f(*this);
    return *this;
}

sample& state_count::delay(double maximum, double) {
    // Ring of length + 1 frames per channel plus a write-position slot: length 10 in stereo needs
    // 23 slots.
    total += (delay_length_frames(sample_rate, maximum) + 1) * channel_count + 1;
    return *this;
}

} // namespace fxops
