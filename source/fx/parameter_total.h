// The number of parameters the description declares, bypass included, as a compile-time
// constant: for value arrays that live on the stack, sized without a run of the description.
// It agrees with a run under `fxparams::count`.
#pragma once

#include "fx/describe.h"

#include <cstddef>
#include <cstdint>

namespace fxparams {

namespace compile_time {

// Counts parameters as `count` does, without virtual calls, so that a constant expression may
// run it; hands the chain each default unclamped (the chain's results are not used).
struct counting {
    std::size_t n = 1;
    constexpr double amount(ParamName&&, double d) { return ++n, d; }
    constexpr double bi(ParamName&&, double d) { return ++n, d; }
    constexpr double time(ParamName&&, double, double, double d) { return ++n, d; }
    constexpr double bypass() { return 0.0; }
};

// A target that does nothing, as `fxops::nothing` does, without virtual calls.
struct no_chain {
    constexpr no_chain& gain(double) { return *this; }
    constexpr no_chain& split(const fxops::chain_fn&, const fxops::chain_fn&) { return *this; }
    constexpr no_chain& mid_side(const fxops::chain_fn&, const fxops::chain_fn&) { return *this; }
    constexpr no_chain& parallel(const fxops::chain_fn&, const fxops::chain_fn&) { return *this; }
    constexpr no_chain& repeat(std::uint64_t, const fxops::chain_fn&) { return *this; }
    constexpr no_chain& hold(std::uint64_t, const fxops::chain_fn&) { return *this; }
    constexpr no_chain& unit_delay() { return *this; }
    constexpr no_chain& feedback(const fxops::chain_fn&) { return *this; }
    constexpr no_chain& add_mapped(fxops::map_fn) { return *this; }
    constexpr no_chain& delay(double, double) { return *this; }
    constexpr no_chain& declare_latency(double) { return *this; }
};

} // namespace compile_time

constexpr std::size_t parameter_total() {
    compile_time::counting counter;
    compile_time::no_chain target;
    describe<compile_time::counting, compile_time::no_chain>(counter, target);
    return counter.n;
}

} // namespace fxparams
