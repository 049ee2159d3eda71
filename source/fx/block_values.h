// A block of stereo frames described before it is computed, as a chain that delays and scales
// its input leaves it: frames from a delay line's ring and from the planar input, optionally
// times one factor. And the loops over such blocks: computing one into planar buffers,
// cross-fading two, and writing planar frames into a ring.
//
// Rings are those of delay_ring.h for two channels: frames interleaved (left, right), positions
// in doubles, consecutive frames at descending positions (a delay line's write position moves
// back one frame per frame, wrapping around). Each value is computed with exactly the
// operations, in the order, that a frame processor performs on it, so results are bit-identical
// to frame-by-frame processing. No allocation, no checks: the caller keeps positions below the
// ring's size and counts within the buffers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

// A run of frames of one kind: at a fixed step from l and r (-2 in a ring, 1 in planar input),
// converted to double and scaled or not.
template <typename T, std::ptrdiff_t Step, bool Scaled> struct run {
    static constexpr bool in_ring = Step < 0;
    const T* l;
    const T* r;
    double factor;
    double left(std::ptrdiff_t k) const { return value(l[Step * k]); }
    double right(std::ptrdiff_t k) const { return value(r[Step * k]); }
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
            fn(run<double, -2, true>{at, at + 1, v.factor}, n);
        } else {
            fn(run<double, -2, false>{at, at + 1, v.factor}, n);
        }
    } else {
        const Src* l = v.left + (f - v.shift);
        const Src* r = v.right + (f - v.shift);
        if (v.scaled) {
            fn(run<Src, 1, true>{l, r, v.factor}, limit);
        } else {
            fn(run<Src, 1, false>{l, r, v.factor}, limit);
        }
    }
}

// Calls body(k) for k = 0 … n − 1, in descending order when `descending`. The frames of a ring
// lie at descending positions, and the compiler vectorises interleaved accesses that ascend
// through memory. Frames are independent, so the order changes no result.
template <bool descending, typename Body> inline void each_frame(std::uint64_t n, Body&& body) {
    const auto count = static_cast<std::ptrdiff_t>(n);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        body(descending ? count - 1 - i : i);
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
            block_detail::each_frame<decltype(in)::in_ring>(n, [&](std::ptrdiff_t k) {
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
                constexpr bool in_ring = decltype(from)::in_ring || decltype(to)::in_ring;
                block_detail::each_frame<in_ring>(n, [&](std::ptrdiff_t k) {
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
        block_detail::each_frame<true>(n, [&](std::ptrdiff_t k) {
            const double vl = static_cast<double>(l[k]);
            const double vr = static_cast<double>(r[k]);
            for (std::size_t i = 0; i < R; ++i) {
                at[i][-2 * k] = vl;
                at[i][1 - 2 * k] = vr;
            }
        });
        f += n;
        p = size - 2;
    }
}

} // namespace fxops
