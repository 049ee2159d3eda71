// The loops over described blocks (block_values.h), written once as a template over the width
// of the vectors they run on: W = 2 lanes of doubles (SSE2, which every x86-64 processor has)
// or W = 4 (AVX). block_loops.h runs the two-lane loops or, where the processor has AVX, the
// four-lane ones, which only block_kernel_avx.cpp instantiates (compiled for AVX). Everything
// here is a template over W, so that the two instantiations share no symbol.
//
// Each value is computed with exactly the operations, in the order, that a frame processor
// performs on it, so results are bit-identical to frame-by-frame processing at either width:
// every lane of a vector is rounded exactly as the scalar operation is (the build contracts no
// product and sum into a fused multiply-add). No allocation, no checks: the caller keeps
// positions below the ring's size and counts within the buffers.
#pragma once

#include "fx/block_values.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace fxops::block_kernel {

template <int W> struct vector_types;
template <> struct vector_types<2> {
    using doubles = double __attribute__((vector_size(16)));
    using floats = float __attribute__((vector_size(8)));
};
template <> struct vector_types<4> {
    using doubles = double __attribute__((vector_size(32)));
    using floats = float __attribute__((vector_size(16)));
};

// W adjacent frames of one channel, as the compiler's vector of W doubles. A ring holds a
// frame's two channels side by side and consecutive frames at descending positions, which the
// compiler does not vectorise by itself.
template <int W> using lanes = typename vector_types<W>::doubles;

// 0, 1 … W − 1.
template <int W> lanes<W> counting() {
    if constexpr (W == 2) {
        return lanes<W>{0.0, 1.0};
    } else {
        return lanes<W>{0.0, 1.0, 2.0, 3.0};
    }
}

template <int W> lanes<W> load(const double* at) {
    lanes<W> v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <int W> lanes<W> load(const float* at) {
    typename vector_types<W>::floats v;
    std::memcpy(&v, at, sizeof v);
    return __builtin_convertvector(v, lanes<W>);
}
template <int W> void store(double* at, lanes<W> v) {
    std::memcpy(at, &v, sizeof v);
}
template <int W> void store(float* at, lanes<W> v) {
    const auto narrow = __builtin_convertvector(v, typename vector_types<W>::floats);
    std::memcpy(at, &narrow, sizeof narrow);
}

// Frames k … k + W − 1 of a ring whose frame k has its left value at `at`, one channel each.
template <int W> void load_ring(const double* at, lanes<W>& left, lanes<W>& right) {
    if constexpr (W == 2) {
        const lanes<2> f0 = load<2>(at);
        const lanes<2> f1 = load<2>(at - 2);
        left = __builtin_shufflevector(f0, f1, 0, 2);
        right = __builtin_shufflevector(f0, f1, 1, 3);
    } else {
        // Lj, Rj: frame k + j.
        const lanes<4> near = load<4>(at - 2);                                // L1 R1 L0 R0
        const lanes<4> far = load<4>(at - 6);                                 // L3 R3 L2 R2
        const lanes<4> even = __builtin_shufflevector(near, far, 2, 3, 6, 7); // L0 R0 L2 R2
        const lanes<4> odd = __builtin_shufflevector(near, far, 0, 1, 4, 5);  // L1 R1 L3 R3
        left = __builtin_shufflevector(even, odd, 0, 4, 2, 6);
        right = __builtin_shufflevector(even, odd, 1, 5, 3, 7);
    }
}

// Frames k … k + W − 1 of one channel each into R rings whose frame k has its left value at
// at[i] − 2k, interleaved as a ring holds them.
template <int W, std::size_t R>
void store_ring(double* const (&at)[R], std::ptrdiff_t k, lanes<W> left, lanes<W> right) {
    // `first`: frames k … k + W/2 − 1, stored W − 2 doubles below frame k's left value;
    // `second`: the rest, 2W − 2 below it.
    lanes<W> first, second;
    if constexpr (W == 2) {
        first = __builtin_shufflevector(left, right, 0, 2);
        second = __builtin_shufflevector(left, right, 1, 3);
    } else {
        const lanes<4> even = __builtin_shufflevector(left, right, 0, 4, 2, 6); // L0 R0 L2 R2
        const lanes<4> odd = __builtin_shufflevector(left, right, 1, 5, 3, 7);  // L1 R1 L3 R3
        first = __builtin_shufflevector(odd, even, 0, 1, 4, 5);                 // L1 R1 L0 R0
        second = __builtin_shufflevector(odd, even, 2, 3, 6, 7);                // L3 R3 L2 R2
    }
    for (std::size_t i = 0; i < R; ++i) {
        store<W>(at[i] - 2 * k - (W - 2), first);
        store<W>(at[i] - 2 * k - (2 * W - 2), second);
    }
}

// A run of frames of one kind: in a ring (InRing: left at l − 2k, right beside it) or planar
// (left at l + k, right at r + k), converted to double and scaled or not.
template <int W, typename T, bool InRing, bool Scaled> struct run {
    static constexpr bool in_ring = InRing;
    static constexpr bool of_doubles = std::is_same_v<T, double>;
    const T* l;
    const T* r;
    double factor;
    double left(std::ptrdiff_t k) const { return value(InRing ? l[-2 * k] : l[k]); }
    double right(std::ptrdiff_t k) const { return value(InRing ? r[-2 * k] : r[k]); }
    // Frames k … k + W − 1 of both channels.
    void group(std::ptrdiff_t k, lanes<W>& left_w, lanes<W>& right_w) const {
        if constexpr (InRing) {
            load_ring<W>(l - 2 * k, left_w, right_w);
        } else {
            left_w = load<W>(l + k);
            right_w = load<W>(r + k);
        }
        if constexpr (Scaled) {
            left_w = left_w * factor;
            right_w = right_w * factor;
        }
    }
    double value(T x) const {
        const double v = static_cast<double>(x);
        return Scaled ? v * factor : v;
    }
};

// Calls fn(run, n) for the frames from f on that one kind of run covers, n of them at most
// `limit`: up to the end of the history, the ring's wrap-around or the limit.
template <int W, typename Src, typename Fn>
inline void with_run(const block_values<Src>& v, std::uint64_t f, std::uint64_t limit, Fn&& fn) {
    if (f < v.history) {
        const std::uint64_t p = frames_on(v.read, f, v.size);
        const std::uint64_t n = std::min({limit, v.history - f, p / 2 + 1});
        const double* at = v.ring + p;
        if (v.scaled) {
            fn(run<W, double, true, true>{at, at + 1, v.factor}, n);
        } else {
            fn(run<W, double, true, false>{at, at + 1, v.factor}, n);
        }
    } else {
        const Src* l = v.left + (f - v.shift);
        const Src* r = v.right + (f - v.shift);
        if (v.scaled) {
            fn(run<W, Src, false, true>{l, r, v.factor}, limit);
        } else {
            fn(run<W, Src, false, false>{l, r, v.factor}, limit);
        }
    }
}

// Whether a loop whose values are all doubles (or not) takes W frames at a time in vectors.
// Two-lane vectors suit doubles only, which they load and store as they are: for single-
// precision samples the compiler's own vectorisation of the frame-by-frame loop, which
// converts four samples at a time, is faster. Four-lane vectors convert four samples at once.
template <int W> constexpr bool in_groups(bool all_doubles) {
    return W == 4 || all_doubles;
}

// Runs the frames k = 0 … n − 1 of a loop. With `grouped`: group(k) for k = 0, W, 2W … while
// k + W <= n, then one(k) for the rest. Otherwise one(k) for every k, in descending order when
// `descending`, and the compiler vectorises the loop (it vectorises a ring's interleaved
// accesses when they ascend through memory). Frames are independent, so neither grouping nor
// order changes a result.
template <int W, bool grouped, bool descending, typename Group, typename One>
inline void each_frame(std::uint64_t n, Group&& group, One&& one) {
    const auto count = static_cast<std::ptrdiff_t>(n);
    if constexpr (grouped) {
        std::ptrdiff_t k = 0;
        for (; k + W <= count; k += W) {
            group(k);
        }
        for (; k < count; ++k) {
            one(k);
        }
    } else {
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            one(descending ? count - 1 - i : i);
        }
    }
}

// Frames 0 … frames - 1 of v, converted to Out, into planar buffers.
template <int W, typename Src, typename Out>
void compute(const block_values<Src>& v, Out* left, Out* right, std::uint64_t frames) {
    for (std::uint64_t f = 0; f < frames;) {
        with_run<W>(v, f, frames - f, [&](auto in, std::uint64_t n) {
            Out* const l = left + f;
            Out* const r = right + f;
            using In = decltype(in);
            each_frame<W, in_groups<W>(In::of_doubles && std::is_same_v<Out, double>), In::in_ring>(
                n,
                [&](std::ptrdiff_t k) {
                    lanes<W> lw, rw;
                    in.group(k, lw, rw);
                    store<W>(l + k, lw);
                    store<W>(r + k, rw);
                },
                [&](std::ptrdiff_t k) {
                    l[k] = static_cast<Out>(in.left(k));
                    r[k] = static_cast<Out>(in.right(k));
                });
            f += n;
        });
    }
}

// A linear cross-fade from a to b, converted to Out: frame f is b × w + a × (1 − w) with
// w = (first_step + f) × step_weight, the step an integer.
template <int W, typename Src, typename Out>
void cross_fade(const block_values<Src>& a, const block_values<Src>& b, std::int32_t first_step,
                double step_weight, Out* left, Out* right, std::uint64_t frames) {
    for (std::uint64_t f = 0; f < frames;) {
        with_run<W>(a, f, frames - f, [&](auto from, std::uint64_t limit) {
            with_run<W>(b, f, limit, [&](auto to, std::uint64_t n) {
                const std::int32_t step = first_step + static_cast<std::int32_t>(f);
                Out* const l = left + f;
                Out* const r = right + f;
                using From = decltype(from);
                using To = decltype(to);
                each_frame<W,
                           in_groups<W>(From::of_doubles && To::of_doubles &&
                                        std::is_same_v<Out, double>),
                           From::in_ring || To::in_ring>(
                    n,
                    [&](std::ptrdiff_t k) {
                        // The steps as doubles: whole numbers, so the sum is exact.
                        const double at = static_cast<double>(step + static_cast<std::int32_t>(k));
                        const lanes<W> w = (at + counting<W>()) * step_weight;
                        const lanes<W> rest = 1.0 - w;
                        lanes<W> al, ar, bl, br;
                        from.group(k, al, ar);
                        to.group(k, bl, br);
                        store<W>(l + k, bl * w + al * rest);
                        store<W>(r + k, br * w + ar * rest);
                    },
                    [&](std::ptrdiff_t k) {
                        const double w =
                            static_cast<double>(step + static_cast<std::int32_t>(k)) * step_weight;
                        l[k] = static_cast<Out>(to.left(k) * w + from.left(k) * (1.0 - w));
                        r[k] = static_cast<Out>(to.right(k) * w + from.right(k) * (1.0 - w));
                    });
                f += n;
            });
        });
    }
}

// Writes planar frames 0 … frames - 1, converted to double, into each of R rings of `size`
// doubles, frame f at (write - 2f) modulo size. Only the last size / 2 frames are stored: the
// earlier ones would be overwritten within the same frames.
template <int W, std::size_t R, typename Src>
void write_rings(double* const (&rings)[R], std::uint64_t size, std::uint64_t write,
                 const Src* left, const Src* right, std::uint64_t frames) {
    const std::uint64_t ring_frames = size / 2;
    std::uint64_t f = frames > ring_frames ? frames - ring_frames : 0;
    std::uint64_t p = frames_on(write, f, size);
    while (f < frames) {
        const std::uint64_t n = std::min(frames - f, p / 2 + 1);
        const Src* const l = left + f;
        const Src* const r = right + f;
        double* at[R];
        for (std::size_t i = 0; i < R; ++i) {
            at[i] = rings[i] + p;
        }
        each_frame<W, in_groups<W>(std::is_same_v<Src, double>), true>(
            n, [&](std::ptrdiff_t k) { store_ring<W>(at, k, load<W>(l + k), load<W>(r + k)); },
            [&](std::ptrdiff_t k) {
                for (std::size_t i = 0; i < R; ++i) {
                    at[i][-2 * k] = static_cast<double>(l[k]);
                    at[i][1 - 2 * k] = static_cast<double>(r[k]);
                }
            });
        f += n;
        p = size - 2;
    }
}

} // namespace fxops::block_kernel
