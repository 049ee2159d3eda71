// A block of stereo frames described before it is computed, as a chain that delays and scales
// its input leaves it: frames from a delay line's ring and from the planar input, optionally
// times one factor. And the loops over such blocks: computing one into planar buffers,
// cross-fading two, and writing planar frames into a ring.
//
// Rings are those of delay_ring.h for two channels: frames interleaved (left, right), positions
// in doubles, consecutive frames at descending positions (a delay line's write position moves
// back one frame per frame, wrapping around). Each value is computed with exactly the
// operations, in the order, that a frame processor performs on it, so results are bit-identical
// to frame-by-frame processing: the loops take two frames at a time in two-lane vectors, whose
// lanes are computed exactly as the scalar operations are. No allocation, no checks: the caller
// keeps positions below the ring's size and counts within the buffers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace fxops {

// Frame f of a block, for 0 <= f < the block's length: the ring frame at (read - 2f) modulo
// size when f < history, otherwise frame f - shift of the planar input (left, right); times
// factor when scaled.
template <typename Src> struct block_values {
    const double* ring;
    std::uint64_t size;
    std::uint64_t read;
    std::uint64_t history;
    const Src* left;
    const Src* right;
    std::uint64_t shift;
    double factor;
    bool scaled;
};

// The planar frames as they are.
template <typename Src> block_values<Src> planar_values(const Src* left, const Src* right) {
    return {nullptr, 0, 0, 0, left, right, 0, 1.0, false};
}

// The position `frames` frames on from `position` in a stereo ring of `size` doubles.
inline std::uint64_t frames_on(std::uint64_t position, std::uint64_t frames, std::uint64_t size) {
    std::uint64_t back = 2 * frames;
    if (back >= size) {
        back %= size; // only for more frames than the ring holds
    }
    return position >= back ? position - back : position + size - back;
}

namespace block_detail {

// Two adjacent frames of one channel, as the compiler's two-lane vector of doubles (one SSE2
// register). A ring holds a frame's two channels side by side and consecutive frames at
// descending positions, which the compiler does not vectorise by itself.
using lanes = double __attribute__((vector_size(16)));

inline lanes load(const double* at) {
    lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
inline lanes load(const float* at) {
    return lanes{static_cast<double>(at[0]), static_cast<double>(at[1])};
}
inline void store(double* at, lanes v) {
    std::memcpy(at, &v, sizeof v);
}
inline void store(float* at, lanes v) {
    at[0] = static_cast<float>(v[0]);
    at[1] = static_cast<float>(v[1]);
}

// A run of frames of one kind: in a ring (InRing: left at l − 2k, right beside it) or planar
// (left at l + k, right at r + k), converted to double and scaled or not.
template <typename T, bool InRing, bool Scaled> struct run {
    static constexpr bool in_ring = InRing;
    static constexpr bool of_doubles = std::is_same_v<T, double>;
    const T* l;
    const T* r;
    double factor;
    double left(std::ptrdiff_t k) const { return value(InRing ? l[-2 * k] : l[k]); }
    double right(std::ptrdiff_t k) const { return value(InRing ? r[-2 * k] : r[k]); }
    // Frames k and k + 1 of both channels.
    void two(std::ptrdiff_t k, lanes& left2, lanes& right2) const {
        if constexpr (InRing) {
            const lanes first = load(l - 2 * k);
            const lanes second = load(l - 2 * k - 2);
            left2 = lanes{first[0], second[0]};
            right2 = lanes{first[1], second[1]};
        } else {
            left2 = load(l + k);
            right2 = load(r + k);
        }
        if constexpr (Scaled) {
            left2 = left2 * factor;
            right2 = right2 * factor;
        }
    }
    double value(T x) const {
        const double v = static_cast<double>(x);
        return Scaled ? v * factor : v;
    }
};

// Calls fn(run, n) for the frames from f on that one kind of run covers, n of them at most
// `limit`: up to the end of the history, the ring's wrap-around or the limit.
template <typename Src, typename Fn>
inline void with_run(const block_values<Src>& v, std::uint64_t f, std::uint64_t limit, Fn&& fn) {
    if (f < v.history) {
        const std::uint64_t p = frames_on(v.read, f, v.size);
        const std::uint64_t n = std::min({limit, v.history - f, p / 2 + 1});
        const double* at = v.ring + p;
        if (v.scaled) {
            fn(run<double, true, true>{at, at + 1, v.factor}, n);
        } else {
            fn(run<double, true, false>{at, at + 1, v.factor}, n);
        }
    } else {
        const Src* l = v.left + (f - v.shift);
        const Src* r = v.right + (f - v.shift);
        if (v.scaled) {
            fn(run<Src, false, true>{l, r, v.factor}, limit);
        } else {
            fn(run<Src, false, false>{l, r, v.factor}, limit);
        }
    }
}

// Runs the frames k = 0 … n − 1 of a loop. With `in_pairs`: two(k) for k = 0, 2, 4 … while
// k + 1 < n, then one(n − 1) when n is odd; suits doubles, which two-lane vectors load and store
// as they are. Otherwise one(k) for every k, in descending order when `descending`, and the
// compiler vectorises the loop: it converts single-precision samples four at a time, and it
// vectorises a ring's interleaved accesses when they ascend through memory. Frames are
// independent, so neither grouping nor order changes a result.
template <bool in_pairs, bool descending, typename Two, typename One>
inline void each_frame(std::uint64_t n, Two&& two, One&& one) {
    const auto count = static_cast<std::ptrdiff_t>(n);
    if constexpr (in_pairs) {
        std::ptrdiff_t k = 0;
        for (; k + 1 < count; k += 2) {
            two(k);
        }
        if (k < count) {
            one(k);
        }
    } else {
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            one(descending ? count - 1 - i : i);
        }
    }
}

} // namespace block_detail

// Frames 0 … frames - 1 of v, converted to Out, into planar buffers.
template <typename Src, typename Out>
void compute_block(const block_values<Src>& v, Out* left, Out* right, std::uint64_t frames) {
    for (std::uint64_t f = 0; f < frames;) {
        block_detail::with_run(v, f, frames - f, [&](auto in, std::uint64_t n) {
            Out* const l = left + f;
            Out* const r = right + f;
            using In = decltype(in);
            block_detail::each_frame<In::of_doubles && std::is_same_v<Out, double>, In::in_ring>(
                n,
                [&](std::ptrdiff_t k) {
                    block_detail::lanes l2, r2;
                    in.two(k, l2, r2);
                    block_detail::store(l + k, l2);
                    block_detail::store(r + k, r2);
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
template <typename Src, typename Out>
void cross_fade_block(const block_values<Src>& a, const block_values<Src>& b,
                      std::int32_t first_step, double step_weight, Out* left, Out* right,
                      std::uint64_t frames) {
    for (std::uint64_t f = 0; f < frames;) {
        block_detail::with_run(a, f, frames - f, [&](auto from, std::uint64_t limit) {
            block_detail::with_run(b, f, limit, [&](auto to, std::uint64_t n) {
                const std::int32_t step = first_step + static_cast<std::int32_t>(f);
                Out* const l = left + f;
                Out* const r = right + f;
                using From = decltype(from);
                using To = decltype(to);
                block_detail::each_frame<From::of_doubles && To::of_doubles &&
                                             std::is_same_v<Out, double>,
                                         From::in_ring || To::in_ring>(
                    n,
                    [&](std::ptrdiff_t k) {
                        const auto at = step + static_cast<std::int32_t>(k);
                        const block_detail::lanes w =
                            block_detail::lanes{static_cast<double>(at),
                                                static_cast<double>(at + 1)} *
                            step_weight;
                        const block_detail::lanes rest = 1.0 - w;
                        block_detail::lanes al, ar, bl, br;
                        from.two(k, al, ar);
                        to.two(k, bl, br);
                        block_detail::store(l + k, bl * w + al * rest);
                        block_detail::store(r + k, br * w + ar * rest);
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
template <std::size_t R, typename Src>
void write_block(double* const (&rings)[R], std::uint64_t size, std::uint64_t write,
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
        block_detail::each_frame<std::is_same_v<Src, double>, true>(
            n,
            [&](std::ptrdiff_t k) {
                const block_detail::lanes l2 = block_detail::load(l + k);
                const block_detail::lanes r2 = block_detail::load(r + k);
                const block_detail::lanes first{l2[0], r2[0]};
                const block_detail::lanes second{l2[1], r2[1]};
                for (std::size_t i = 0; i < R; ++i) {
                    block_detail::store(at[i] - 2 * k, first);
                    block_detail::store(at[i] - 2 * k - 2, second);
                }
            },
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

} // namespace fxops
