/*
 * Gives the stereo and mono frame processors their channel-routing operations. Each sub-chain runs
 * on a processor whose state cursor starts where the previous one stopped, so state slots are
 * taken in the order state_count counts them.
 */
#include "fx/channels.h"

namespace fxops {

sample& stereo::split(const chain_fn& left, const chain_fn& right) {
    mono a(values[0], sample_rate, state);
    left(a);
    mono b(values[1], sample_rate, a.state);
    right(b);
    state = b.state;
    values[0] = a.values[0];
    values[1] = b.values[0];
    return *this;
}

sample& stereo::mid_side(const chain_fn& mid, const chain_fn& side) {
    const double l = values[0];
    const double r = values[1];
    mono m((l + r) * half_power, sample_rate, state);
    mid(m);
    // The half_power scaling going in and coming out makes identity chains reproduce the input:
    // l=1, r=0 gives m=s=0.5, so left is 1 and right 0.
    m.values[0] *= half_power;
    mono s((l - r) * half_power, sample_rate, m.state);
    side(s);
    s.values[0] *= half_power;
    state = s.state;
    values[0] = s.values[0] + m.values[0];
    values[1] = m.values[0] - s.values[0];
    return *this;
}

sample& stereo::skip(const chain_fn& f) {
    state_count counter(2, true, sample_rate);
    f(counter);
    state += counter.total;
    return *this;
}

sample& mono::split(const chain_fn& left, const chain_fn& right) {
    const double x = values[0];
    values[0] *= half_power;
    left(*this);
    values[0] *= half_power;
    const double a = values[0];
    // Both chains start from x times half_power, and each result is scaled again, so identity
    // chains sum back to x.
    values[0] = x * half_power;
    right(*this);
    values[0] *= half_power;
    values[0] = a + values[0];
    return *this;
}

sample& mono::mid_side(const chain_fn& mid, const chain_fn&) {
    mid(*this);
    return *this;
}

sample& mono::skip(const chain_fn& f) {
    state_count counter(1, false, sample_rate);
    f(counter);
    state += counter.total;
    return *this;
}

} // namespace fxops
