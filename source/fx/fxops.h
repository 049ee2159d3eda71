// The sample-operation interface: a signal chain is written once as calls on an abstract
// target, and each implementation of the target gives the chain a meaning (do nothing, count
// state slots, add up latency, process one frame).
//
// Contract: interpreters are plain objects created on the caller's stack for one run of a
// chain; none allocates unless a sub-chain wrapper does. No thread safety inside.
#pragma once

#include <cstdint>
#include <functional>

namespace fxops {

class sample;

// A sub-chain: invoked with the target it runs on; its return value is not used.
using chain_fn = std::function<void(sample&)>;
// A plain mapping of one channel value.
using map_fn = double (*)(double);

class sample {
public:
    virtual sample& gain(double factor) = 0;
    virtual sample& split(const chain_fn& left, const chain_fn& right) = 0;
    virtual sample& mid_side(const chain_fn& mid, const chain_fn& side) = 0;
    virtual sample& parallel(const chain_fn& a, const chain_fn& b) = 0;
    virtual sample& repeat(std::uint64_t n, const chain_fn& f) = 0;
    // n must be at least 1.
    virtual sample& hold(std::uint64_t n, const chain_fn& f) = 0;
    virtual sample& unit_delay() = 0;
    virtual sample& feedback(const chain_fn& f) = 0;
    virtual sample& add_mapped(map_fn fn) = 0;
    // maximum and time in seconds.
    virtual sample& delay(double maximum, double time) = 0;
    virtual sample& declare_latency(double /*seconds*/) { return *this; }

protected:
    // Never deleted through the interface.
    ~sample() = default;
};

// Does nothing and never runs sub-chains: the target when only the parameter side matters.
class nothing : public sample {
public:
    sample& gain(double) override { return *this; }
    sample& split(const chain_fn&, const chain_fn&) override { return *this; }
    sample& mid_side(const chain_fn&, const chain_fn&) override { return *this; }
    sample& parallel(const chain_fn&, const chain_fn&) override { return *this; }
    sample& repeat(std::uint64_t, const chain_fn&) override { return *this; }
    sample& hold(std::uint64_t, const chain_fn&) override { return *this; }
    sample& unit_delay() override { return *this; }
    sample& feedback(const chain_fn&) override { return *this; }
    sample& add_mapped(map_fn) override { return *this; }
    sample& delay(double, double) override { return *this; }
};

// Adds up the latency that the top-level chain declares, in samples (a double).
class latency : public nothing {
public:
    explicit latency(double sample_rate_hz) : sample_rate(sample_rate_hz) {}
    sample& declare_latency(double seconds) override {
        total = seconds * sample_rate + total;
        return *this;
    }

    double sample_rate;
    double total = 0.0;
};

// floor(x) as a count, for 0 <= x < 2^63: truncation equals floor there, and the signed
// conversion is one instruction where the library call and the unsigned conversion are not.
inline std::uint64_t floor_to_count(double x) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
}

// The one rule by which a time becomes a whole number of frames, for the delay line's delay
// and the reported latency alike: floor(exact + 1e-4), where exact = sample rate x seconds.
// A delay within a ten-thousandth of a frame below a whole frame is that frame, so rounding
// noise and the state format's truncation of normalized values (under 6e-5 frames at the
// highest accepted rate) never drop a frame, while intended fractions of a frame still floor.
// exact must lie in [0, 2^63 - 1); negative values give 0.
inline std::uint64_t whole_frames(double exact) {
    constexpr double tolerance = 1e-4;
    const double x = exact + tolerance;
    return x > 0.0 ? floor_to_count(x) : 0;
}

// ceil(x) as a count, for 0 <= x < 2^63.
inline std::uint64_t ceil_to_count(double x) {
    const auto whole = static_cast<std::int64_t>(x);
    return static_cast<std::uint64_t>(static_cast<double>(whole) < x ? whole + 1 : whole);
}

// A count stored in a state slot as a double, read back.
inline std::uint64_t slot_to_count(double slot) {
    return floor_to_count(slot);
}

// A count to store in a state slot.
inline double count_to_slot(std::uint64_t count) {
    return static_cast<double>(static_cast<std::int64_t>(count));
}

// Longest delay of a delay line, in frames: ceil(sample_rate * max(maximum, 0.0001)).
inline std::uint64_t delay_length_frames(double sample_rate, double maximum) {
    return ceil_to_count(sample_rate * (maximum < 0.0001 ? 0.0001 : maximum));
}

// Counts the state slots (doubles) that a chain takes, in the order the processors take them.
class state_count : public sample {
public:
    state_count(std::uint64_t channel_count_, bool stereo_mode_, double sample_rate_hz)
        : channel_count(channel_count_), stereo_mode(stereo_mode_), sample_rate(sample_rate_hz) {}

    sample& gain(double) override { return *this; }
    sample& split(const chain_fn& left, const chain_fn& right) override;
    sample& mid_side(const chain_fn& mid, const chain_fn& side) override;
    sample& parallel(const chain_fn& a, const chain_fn& b) override;
    sample& repeat(std::uint64_t n, const chain_fn& f) override;
    sample& hold(std::uint64_t n, const chain_fn& f) override;
    sample& unit_delay() override;
    sample& feedback(const chain_fn& f) override;
    sample& add_mapped(map_fn) override { return *this; }
    sample& delay(double maximum, double time) override;

    std::uint64_t channel_count;
    bool stereo_mode;
    std::uint64_t total = 0;
    double sample_rate;
};

} // namespace fxops
