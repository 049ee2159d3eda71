// A stereo processor for a whole block of frames through one chain over one state vector: each
// operation runs on every frame of the block before the next operation runs. Since each
// operation's state slots are its own and its output depends only on its input and those slots,
// the output frames and the state left at the end of the block are exactly those of a new
// `stereo` created for each frame in turn.
//
// What makes it fast: a chain that starts by delaying its input and then only scales it (the
// effect's own chain) is not computed at all while it runs. The delay line's write position is
// read and stored once per block, the output stays described (block_values: the ring's history
// and the input, times the factor) until its consumer computes it in one vectorisable pass, and
// the input is written into the ring in at most two pieces by `finish`, after that pass, which
// may therefore read history the write replaces. Any other operation first computes the block
// into the scratch buffers and then runs frame by frame on a one-frame `stereo` (or, for a
// later delay, block-wise on the buffers).
//
// Contract: created on the stack for one block of at least one frame, with the sample rate
// (Hz), a cursor at the first slot of the chain's state vector (sized by `state_count` for two
// channels, zero-filled before first use), the planar input of the block, which must stay
// unchanged until `finish`, and scratch room for 4 × frames doubles. After the chain has run:
// read the output (`values` while `described`, otherwise `computed_values`), then `finish`
// (or `finish_together`). Never allocates; one thread.
#pragma once

#include "fx/block_loops.h"
#include "fx/channels.h"
#include "fx/delay_ring.h"

#include <cstdint>
#include <utility>

namespace fxops {

template <typename Src> class stereo_block final : public sample {
public:
    stereo_block(double sample_rate_hz, double* state_start, const Src* left, const Src* right,
                 std::uint64_t frames_in_block, double* scratch)
        : state(state_start), sample_rate(sample_rate_hz), frames(frames_in_block),
          input_left(left), input_right(right),
          output(planar_values(left, right)), buffer{scratch, scratch + frames_in_block},
          spare{scratch + 2 * frames_in_block, scratch + 3 * frames_in_block} {}

    stereo_block& gain(double factor) override {
        if (!computed && !output.scaled) {
            output.factor = factor;
            output.scaled = true;
            return *this;
        }
        compute();
        for (double* channel : buffer) {
            for (std::uint64_t f = 0; f < frames; ++f) {
                channel[f] *= factor;
            }
        }
        return *this;
    }
    stereo_block& split(const chain_fn& left, const chain_fn& right) override {
        return each_frame([&](stereo& frame) { frame.split(left, right); });
    }
    stereo_block& mid_side(const chain_fn& mid, const chain_fn& side) override {
        return each_frame([&](stereo& frame) { frame.mid_side(mid, side); });
    }
    stereo_block& parallel(const chain_fn& a, const chain_fn& b) override {
        return each_frame([&](stereo& frame) { frame.parallel(a, b); });
    }
    stereo_block& repeat(std::uint64_t n, const chain_fn& f) override {
        return each_frame([&](stereo& frame) { frame.repeat(n, f); });
    }
    stereo_block& hold(std::uint64_t n, const chain_fn& f) override {
        return each_frame([&](stereo& frame) { frame.hold(n, f); });
    }
    stereo_block& unit_delay() override {
        return each_frame([](stereo& frame) { frame.unit_delay(); });
    }
    stereo_block& feedback(const chain_fn& f) override {
        return each_frame([&](stereo& frame) { frame.feedback(f); });
    }
    stereo_block& add_mapped(map_fn fn) override {
        return each_frame([&](stereo& frame) { frame.add_mapped(fn); });
    }

    stereo_block& delay(double maximum, double time) override {
        const ring_geometry g = ring_geometry_for(sample_rate, maximum, time, 2);
        double* const slot = state;
        double* const ring = slot + 1;
        const std::uint64_t w = ring_position(*slot, g.size);
        const std::uint64_t read_sum = w + g.tap;
        const std::uint64_t delay_frames = g.tap / 2;
        block_values<double> delayed{ring,
                                     g.size,
                                     read_sum >= g.size ? read_sum - g.size : read_sum,
                                     std::min(delay_frames, frames),
                                     nullptr,
                                     nullptr,
                                     delay_frames,
                                     1.0,
                                     false};
        if (!computed && !output.scaled && pending_ring == nullptr) {
            // The input itself: described, its write left to `finish`.
            output = {delayed.ring,    delayed.size, delayed.read,
                      delayed.history, input_left,   input_right,
                      delayed.shift,   1.0,          false};
            pending_ring = ring;
            pending_size = g.size;
            pending_write = w;
        } else {
            compute();
            delayed.left = buffer[0];
            delayed.right = buffer[1];
            compute_block(delayed, spare[0], spare[1], frames);
            write_block({ring}, g.size, w, buffer[0], buffer[1], frames);
            std::swap(buffer, spare);
        }
        *slot = count_to_slot(frames_on(w, frames, g.size));
        state = ring + g.size;
        return *this;
    }
    stereo_block& declare_latency(double) override { return *this; }

    // Whether the output is still described by `values` rather than computed.
    bool described() const { return !computed; }
    const block_values<Src>& values() const { return output; }

    // The output computed into the scratch buffers (and the ring written), as plain values.
    block_values<double> computed_values() {
        compute();
        return planar_values<double>(buffer[0], buffer[1]);
    }

    // Writes the input into the ring of the delay whose output is still described.
    void finish() {
        if (pending_ring != nullptr) {
            write_block({pending_ring}, pending_size, pending_write, input_left, input_right,
                        frames);
            pending_ring = nullptr;
        }
    }

    // `finish` for two blocks over the same input, in one pass when their rings agree in size
    // and position, as those of two copies of one chain do.
    friend void finish_together(stereo_block& a, stereo_block& b) {
        if (a.pending_ring != nullptr && b.pending_ring != nullptr &&
            a.pending_size == b.pending_size && a.pending_write == b.pending_write &&
            a.input_left == b.input_left && a.input_right == b.input_right &&
            a.frames == b.frames) {
            write_block({a.pending_ring, b.pending_ring}, a.pending_size, a.pending_write,
                        a.input_left, a.input_right, a.frames);
            a.pending_ring = nullptr;
            b.pending_ring = nullptr;
        }
        a.finish();
        b.finish();
    }

    double* state;

private:
    // Computes the described output into the buffers, then writes the pending ring.
    void compute() {
        if (computed) {
            return;
        }
        compute_block(output, buffer[0], buffer[1], frames);
        finish();
        computed = true;
    }

    // Runs an operation on every frame of the computed block, each on a one-frame `stereo` at
    // the same cursor; the cursor ends where the last frame's run left it.
    template <typename Operation> stereo_block& each_frame(Operation operation) {
        compute();
        double* end = state;
        for (std::uint64_t f = 0; f < frames; ++f) {
            stereo frame(buffer[0][f], buffer[1][f], sample_rate, state);
            operation(frame);
            buffer[0][f] = frame.values[0];
            buffer[1][f] = frame.values[1];
            end = frame.state;
        }
        state = end;
        return *this;
    }

    double sample_rate;
    std::uint64_t frames;
    const Src* input_left;
    const Src* input_right;
    block_values<Src> output;
    bool computed = false;
    // The delay whose write `finish` still owes: its ring, size and write position.
    double* pending_ring = nullptr;
    std::uint64_t pending_size = 0;
    std::uint64_t pending_write = 0;
    // The computed output (left, right) and room for a delay's output beside it.
    double* buffer[2];
    double* spare[2];
};

} // namespace fxops
