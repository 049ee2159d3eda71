// Channel processors: the targets that carry one sample frame through one run of a chain.
//
// Contract: created on the stack for one frame with the input frame, the sample rate (Hz) and
// a cursor at the first slot of the chain's state vector; after the run, `values` holds the
// output frame and `state` points past the slots the chain took. They never allocate and never
// check the cursor: the state vector must hold at least what `state_count` counts for the same
// chain, channel count and sample rate, zero-filled before first use.
#pragma once

#include "fx/delay_ring.h"
#include "fx/fxops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace fxops {

// The double nearest 1/sqrt(2).
inline constexpr double half_power = 0.7071067811865475;

template <std::size_t N> class channels : public sample {
public:
    channels(double sample_rate_hz, double* state_cursor)
        : sample_rate(sample_rate_hz), state(state_cursor) {}

    sample& gain(double factor) override {
        for (double& v : values) {
            v *= factor;
        }
        return *this;
    }

    sample& parallel(const chain_fn& a, const chain_fn& b) override {
        double input[N];
        std::copy(values, values + N, input);
        a(*this);
        double out_a[N];
        std::copy(values, values + N, out_a);
        std::copy(input, input + N, values);
        b(*this);
        for (std::size_t i = 0; i < N; ++i) {
            values[i] = out_a[i] + values[i];
        }
        return *this;
    }

    sample& repeat(std::uint64_t n, const chain_fn& f) override {
        double* const start = state;
        f(*this);
        double first[N];
        std::copy(values, values + N, first);
        for (std::uint64_t k = 1; k < n; ++k) {
            std::fill(values, values + N, 0.0);
            state = start;
            f(*this);
        }
        std::copy(first, first + N, values);
        return *this;
    }

    sample& hold(std::uint64_t n, const chain_fn& f) override {
        double* const counter = state++;
        const std::uint64_t c = slot_to_count(*counter);
        if (c != 0) {
            skip(f);
            std::copy(state, state + N, values);
        } else {
            f(*this);
            std::copy(values, values + N, state);
        }
        state += N;
        *counter = count_to_slot((c + 1) % n);
        return *this;
    }

    sample& unit_delay() override {
        for (std::size_t i = 0; i < N; ++i) {
            std::swap(values[i], state[i]);
        }
        state += N;
        return *this;
    }

    sample& feedback(const chain_fn& f) override {
        double* const previous = state;
        state += N;
        double input[N];
        std::copy(values, values + N, input);
        std::copy(previous, previous + N, values);
        f(*this);
        for (std::size_t i = 0; i < N; ++i) {
            values[i] = values[i] + input[i];
            previous[i] = values[i];
        }
        return *this;
    }

    sample& add_mapped(map_fn fn) override {
        for (double& v : values) {
            v = fn(v) + v;
        }
        return *this;
    }

    sample& delay(double maximum, double time) override {
        const ring_geometry g = ring_geometry_for(sample_rate, maximum, time, N);
        double* const write_slot = state;
        const std::uint64_t w = ring_position(*write_slot, g.size);
        *write_slot = count_to_slot(ring_step(write_slot + 1, g, w, values));
        state = write_slot + 1 + g.size;
        return *this;
    }

    // Advances the cursor past the slots that f would take, without running it.
    virtual sample& skip(const chain_fn& f) = 0;

    double values[N] = {};
    double sample_rate;
    double* state;

protected:
    ~channels() = default;
};

class mono;

// Two channels: index 0 is left, index 1 right.
class stereo final : public channels<2> {
public:
    stereo(double left, double right, double sample_rate_hz, double* state_cursor)
        : channels<2>(sample_rate_hz, state_cursor) {
        values[0] = left;
        values[1] = right;
    }

    sample& split(const chain_fn& left, const chain_fn& right) override;
    sample& mid_side(const chain_fn& mid, const chain_fn& side) override;
    sample& skip(const chain_fn& f) override;
};

class mono final : public channels<1> {
public:
    mono(double value, double sample_rate_hz, double* state_cursor)
        : channels<1>(sample_rate_hz, state_cursor) {
        values[0] = value;
    }

    sample& split(const chain_fn& left, const chain_fn& right) override;
    sample& mid_side(const chain_fn& mid, const chain_fn& side) override;
    sample& skip(const chain_fn& f) override;
};

// Defined here rather than in a source file so that every user sees the complete virtual
// tables: the calls of a chain on a frame processor of known type then compile to direct,
// inlinable calls instead of indirect ones.
inline sample& stereo::split(const chain_fn& left, const chain_fn& right) {
    mono a(values[0], sample_rate, state);
    left(a);
    mono b(values[1], sample_rate, a.state);
    right(b);
    state = b.state;
    values[0] = a.values[0];
    values[1] = b.values[0];
    return *this;
}

inline sample& stereo::mid_side(const chain_fn& mid, const chain_fn& side) {
    const double l = values[0];
    const double r = values[1];
    mono m((l + r) * half_power, sample_rate, state);
    mid(m);
    m.values[0] *= half_power;
    mono s((l - r) * half_power, sample_rate, m.state);
    side(s);
    s.values[0] *= half_power;
    state = s.state;
    values[0] = s.values[0] + m.values[0];
    values[1] = m.values[0] - s.values[0];
    return *this;
}

inline sample& stereo::skip(const chain_fn& f) {
    state_count counter(2, true, sample_rate);
    f(counter);
    state += counter.total;
    return *this;
}

inline sample& mono::split(const chain_fn& left, const chain_fn& right) {
    const double x = values[0];
    values[0] *= half_power;
    left(*this);
    values[0] *= half_power;
    const double a = values[0];
    values[0] = x * half_power;
    right(*this);
    values[0] *= half_power;
    values[0] = a + values[0];
    return *this;
}

inline sample& mono::mid_side(const chain_fn& mid, const chain_fn&) {
    mid(*this);
    return *this;
}

inline sample& mono::skip(const chain_fn& f) {
    state_count counter(1, false, sample_rate);
    f(counter);
    state += counter.total;
    return *this;
}

} // namespace fxops
