// A processor driven the way hosts drive it: initialized, set up and activated.
#pragma once

#include "host_fakes.h"
#include "processor/plugin_processor.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovrin::testing {

// These IDs also give the order of the (ID, value) pairs in the saved state.
enum ParamId : Steinberg::Vst::ParamID { kBypass = 0, kOffset = 1, kFine = 2, kGain = 3 };

struct ProcessorHandle {
    ProcessorHandle() : p(new PluginProcessor) {}
    // Every handle ends with terminate() then release(), whether or not the test initialized the
    // processor.
    ~ProcessorHandle() {
        p->terminate();
        p->release();
    }
    PluginProcessor* operator->() const { return p; }
    PluginProcessor* p;
};

// 64-bit samples and an 8192-frame maximum block; an ASSERT failure here returns from start()
// only, and the calling test keeps running.
inline void start(PluginProcessor* p, double rate = 48000.0) {
    ASSERT_EQ(Steinberg::kResultOk, p->initialize(nullptr));
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 8192,
                                       rate};
    ASSERT_EQ(Steinberg::kResultOk, p->setupProcessing(setup));
    ASSERT_EQ(Steinberg::kResultOk, p->setActive(true));
    ASSERT_EQ(Steinberg::kResultOk, p->setProcessing(true));
}

// Runs `left`/`right` through the processor in blocks of `block` frames (64-bit), with
// `changes` delivered in the first block; returns the outputs.
inline std::vector<double> run(PluginProcessor* p, const std::vector<double>& left,
                               std::vector<double>* right_out = nullptr,
                               Steinberg::Vst::IParameterChanges* changes = nullptr,
                               int block = 512) {
    std::vector<double> out;
    for (std::size_t pos = 0; pos < left.size(); pos += block) {
        // The last block can be shorter: 2000 frames in blocks of 512 run as 512, 512, 512 and
        // 464.
        const int n = static_cast<int>(std::min<std::size_t>(block, left.size() - pos));
        StereoBlock<double> b(n);
        for (int i = 0; i < n; ++i) {
            b.in[0][i] = left[pos + i];
            // The right input is always −0.5 × the left, so the two channels differ.
            b.in[1][i] = -0.5 * left[pos + i];
        }
        auto data = b.data(pos == 0 ? changes : nullptr);
        EXPECT_EQ(Steinberg::kResultOk, p->process(data));
        out.insert(out.end(), b.out[0].begin(), b.out[0].end());
        if (right_out) {
            right_out->insert(right_out->end(), b.out[1].begin(), b.out[1].end());
        }
    }
    return out;
}

// Delivers `changes` and lets the cross-fade finish on silence (64-bit blocks).
inline void settle(PluginProcessor* p, FakeChanges& changes) {
    // 4800 silent frames, nine full blocks and one of 192; at 48000 Hz that is 0.1 s.
    run(p, std::vector<double>(4800), nullptr, &changes);
}

inline std::vector<double> impulse(std::size_t length, std::size_t at = 0) {
    std::vector<double> v(length, 0.0);
    // `at` must be below `length`; nothing checks it.
    v[at] = 1.0;
    return v;
}

inline std::vector<double> noise(std::size_t length, unsigned seed = 1) {
    std::vector<double> v(length);
    // Multiplying the seed spreads neighbouring seeds apart; seed 0 starts from x = 1.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& s : v) {
        x = x * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give [0, 1), mapped to [−1, 1).
        s = (static_cast<double>(x >> 8) / 16777216.0) * 2.0 - 1.0;
    }
    return v;
}

// Writes each word little-endian and rewinds, ready to read; the caller must release the stream.
inline Steinberg::MemoryStream* state_stream(const std::vector<std::uint32_t>& words) {
    auto* s = new Steinberg::MemoryStream;
    for (std::uint32_t w : words) {
        unsigned char bytes[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                  static_cast<unsigned char>(w >> 16),
                                  static_cast<unsigned char>(w >> 24)};
        s->write(bytes, 4, nullptr);
    }
    s->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return s;
}

} // namespace tovrin::testing
