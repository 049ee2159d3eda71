// A stereo frame processor for a run of consecutive frames through one chain over one state
// vector, such as one block of audio: `next` starts each frame, then the chain runs on the
// stream and `values` holds the output frame. Every frame's output and the state it leaves
// are exactly those of a new `stereo` created for that frame.
//
// What it adds over `stereo`: every operation returns the stream's own type, so a chain run
// on it through that type (see describe.h) makes direct, inlinable calls only; and the first
// delay line the chain runs keeps its write position in an integer and its ring geometry from
// frame to frame for as long as the delay's arguments and its write-position slot stay as the
// stream left them. The slot is still written every frame.
//
// Contract: as for `stereo` (the state vector sized by `state_count` for two channels and
// zero-filled before first use; no allocation; one thread).
#pragma once

#include "fx/channels.h"
#include "fx/delay_ring.h"

#include <cstdint>
#include <limits>

namespace fxops {

class stereo_stream final : public channels<2> {
public:
    stereo_stream(double sample_rate_hz, double* state_start)
        : channels<2>(sample_rate_hz, state_start), start(state_start) {}

    // Starts a frame: the input values, and the cursor back at the first slot.
    void next(double left, double right) {
        values[0] = left;
        values[1] = right;
        state = start;
    }

    stereo_stream& gain(double factor) override {
        channels::gain(factor);
        return *this;
    }
    stereo_stream& split(const chain_fn& left, const chain_fn& right) override {
        return as_stereo([&](stereo& frame) { frame.split(left, right); });
    }
    stereo_stream& mid_side(const chain_fn& mid, const chain_fn& side) override {
        return as_stereo([&](stereo& frame) { frame.mid_side(mid, side); });
    }
    stereo_stream& parallel(const chain_fn& a, const chain_fn& b) override {
        channels::parallel(a, b);
        return *this;
    }
    stereo_stream& repeat(std::uint64_t n, const chain_fn& f) override {
        channels::repeat(n, f);
        return *this;
    }
    stereo_stream& hold(std::uint64_t n, const chain_fn& f) override {
        channels::hold(n, f);
        return *this;
    }
    stereo_stream& unit_delay() override {
        channels::unit_delay();
        return *this;
    }
    stereo_stream& feedback(const chain_fn& f) override {
        channels::feedback(f);
        return *this;
    }
    stereo_stream& add_mapped(map_fn fn) override {
        channels::add_mapped(fn);
        return *this;
    }
    stereo_stream& delay(double maximum, double time) override {
        double* const slot = state;
        if (kept_slot == nullptr) {
            kept_slot = slot;
        }
        if (slot != kept_slot) {
            channels::delay(maximum, time);
            return *this;
        }
        if (maximum != kept_maximum || time != kept_time || *slot != kept_slot_value) {
            kept = ring_geometry_for(sample_rate, maximum, time, 2);
            kept_maximum = maximum;
            kept_time = time;
            kept_position = ring_position(*slot, kept.size);
        }
        kept_position = ring_step(slot + 1, kept, kept_position, values);
        kept_slot_value = count_to_slot(kept_position);
        *slot = kept_slot_value;
        state = slot + 1 + kept.size;
        return *this;
    }
    stereo_stream& declare_latency(double) override { return *this; }
    stereo_stream& skip(const chain_fn& f) override {
        return as_stereo([&](stereo& frame) { frame.skip(f); });
    }

private:
    // Runs an operation on a one-frame `stereo` at this frame and cursor, and takes its result.
    template <typename Operation> stereo_stream& as_stereo(Operation operation) {
        stereo frame(values[0], values[1], sample_rate, state);
        operation(frame);
        values[0] = frame.values[0];
        values[1] = frame.values[1];
        state = frame.state;
        return *this;
    }

    double* start;
    // The delay line kept from frame to frame: its write-position slot, the arguments its
    // geometry was computed for (not-a-number: none yet), the position and what the slot holds.
    double* kept_slot = nullptr;
    double kept_maximum = std::numeric_limits<double>::quiet_NaN();
    double kept_time = std::numeric_limits<double>::quiet_NaN();
    double kept_slot_value = std::numeric_limits<double>::quiet_NaN();
    ring_geometry kept = {1, 0, 0};
    std::uint64_t kept_position = 0;
};

} // namespace fxops
