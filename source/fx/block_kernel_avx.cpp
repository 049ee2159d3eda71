// The four-lane instantiation of the block loops, for every sample type the effect runs on.
// This file alone is compiled for AVX (see CMakeLists.txt). Each entry point is flattened: the
// kernel and every helper it calls are inlined into it, so that no AVX copy of an inline
// function shared with other files (the ring arithmetic, the standard library's) is emitted
// for the linker to pick in their place.
#include "fx/block_loops.h"

namespace fxops::block_kernel {

template <typename Src, typename Out>
[[gnu::flatten]] void compute_wide(const block_values<Src>& v, Out* left, Out* right,
                                   std::uint64_t frames) {
    compute<4>(v, left, right, frames);
}

template <typename Src, typename Out>
[[gnu::flatten]] void cross_fade_wide(const block_values<Src>& a, const block_values<Src>& b,
                                      std::int32_t first_step, double step_weight, Out* left,
                                      Out* right, std::uint64_t frames) {
    cross_fade<4>(a, b, first_step, step_weight, left, right, frames);
}

template <std::size_t R, typename Src>
[[gnu::flatten]] void write_wide(double* const (&rings)[R], std::uint64_t size, std::uint64_t write,
                                 const Src* left, const Src* right, std::uint64_t frames) {
    write_rings<4>(rings, size, write, left, right, frames);
}

#define TOVRIN_WIDE_LOOPS(Src, Out)                                                                \
    template void compute_wide(const block_values<Src>&, Out*, Out*, std::uint64_t);               \
    template void cross_fade_wide(const block_values<Src>&, const block_values<Src>&,              \
                                  std::int32_t, double, Out*, Out*, std::uint64_t);
TOVRIN_WIDE_LOOPS(float, float)
TOVRIN_WIDE_LOOPS(float, double)
TOVRIN_WIDE_LOOPS(double, float)
TOVRIN_WIDE_LOOPS(double, double)
#undef TOVRIN_WIDE_LOOPS

template void write_wide(double* const (&)[1], std::uint64_t, std::uint64_t, const float*,
                         const float*, std::uint64_t);
template void write_wide(double* const (&)[2], std::uint64_t, std::uint64_t, const float*,
                         const float*, std::uint64_t);
template void write_wide(double* const (&)[1], std::uint64_t, std::uint64_t, const double*,
                         const double*, std::uint64_t);
template void write_wide(double* const (&)[2], std::uint64_t, std::uint64_t, const double*,
                         const double*, std::uint64_t);

} // namespace fxops::block_kernel
