// What hosts and validators do to a processor, and what careless hosts do: it must answer with
// result codes and never crash or touch memory it does not own.
#include "processor_fixture.h"

#include <cmath>
#include <random>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace tovrin;
using namespace tovrin::testing;

namespace {

// Stops at the first NaN or infinity; an empty vector counts as finite.
bool all_finite(const std::vector<double>& v) {
    for (double x : v) {
        if (!std::isfinite(x)) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(Conformance, LifecycleCycles) {
    ProcessorHandle p;
    for (int cycle = 0; cycle < 4; ++cycle) {
        ASSERT_EQ(kResultOk, p->initialize(nullptr)) << cycle;
        // The rate moves by 1 Hz each cycle (44100, 44101, …), so every re-initialization sets up
        // a rate different from the one before.
        ProcessSetup setup{kRealtime, kSample32, 1024, 44100.0 + cycle};
        EXPECT_EQ(kResultOk, p->setupProcessing(setup));
        EXPECT_EQ(kResultOk, p->setActive(true));
        EXPECT_EQ(kResultOk, p->setProcessing(true));
        run(p.p, noise(2000, cycle));
        EXPECT_EQ(kResultOk, p->setProcessing(false));
        EXPECT_EQ(kResultOk, p->setActive(false));
        EXPECT_EQ(kResultOk, p->terminate());
    }
}

TEST(Conformance, OddProcessDataIsHarmless) {
    ProcessorHandle p;
    start(p.p);
    // Zero samples without buffers, null context and null output changes.
    ProcessData nothing;
    // A default ProcessData has zero samples and no buses; only the sample size is filled in, and
    // the processor must still return kResultOk.
    nothing.symbolicSampleSize = kSample32;
    EXPECT_EQ(kResultOk, p->process(nothing));

    // Buses with zero channels, or one, leave the audio untouched.
    for (int channels : {0, 1}) {
        StereoBlock<float> b(64);
        std::fill(b.out[0].begin(), b.out[0].end(), 9.0f);
        auto data = b.data();
        // Only the input bus is narrowed; the output was pre-filled with 9 and must still hold 9,
        // so nothing is written when the input is not stereo.
        data.inputs[0].numChannels = channels;
        EXPECT_EQ(kResultOk, p->process(data));
        EXPECT_EQ(9.0f, b.out[0][0]);
    }
    // Null channel buffers.
    StereoBlock<float> b(64);
    auto data = b.data();
    data.outputs[0].channelBuffers32 = nullptr;
    EXPECT_EQ(kResultOk, p->process(data));
    data = b.data();
    data.inputs = nullptr;
    EXPECT_EQ(kResultOk, p->process(data));
    data = b.data();
    data.numSamples = -5;
    EXPECT_EQ(kResultOk, p->process(data));

    // Every combination of input silence flags, random block sizes 0 … 8191.
    std::mt19937 random(42);
    for (int i = 0; i < 40; ++i) {
        // At most 8191 frames, below the 8192-frame maximum that start() sets up; 0 frames can be
        // drawn too.
        const int frames = std::uniform_int_distribution<int>(0, 8191)(random);
        StereoBlock<float> block(frames);
        auto d = block.data();
        // i % 4 runs through 0 to 3, every pattern of the two channels' silence bits.
        d.inputs[0].silenceFlags = static_cast<uint64>(i % 4);
        EXPECT_EQ(kResultOk, p->process(d));
    }
}

TEST(Conformance, SampleRatesFromValidators) {
    for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0,
                        384000.0, 1234.5678, 12345.678, 123456.78, 1234567.8}) {
        ProcessorHandle p;
        start(p.p, rate);
        std::vector<double> right;
        const auto out = run(p.p, impulse(40000), &right);
        const auto latency = p->getLatencySamples();
        // The cast truncates: 48000 Hz gives 528 samples, 1234.5678 Hz gives 13.58, so 13.
        EXPECT_EQ(static_cast<uint32>(0.011 * rate), latency) << rate;
        ASSERT_LT(latency, out.size());
        // With default settings the impulse at frame 0 comes out at exactly 1.0, delayed by the
        // reported latency.
        EXPECT_EQ(1.0, out[latency]) << rate;
    }
}

TEST(Conformance, TwentySecondsOfSilenceStaySilent) {
    ProcessorHandle p;
    start(p.p);
    // 960000 zero frames in 4096-frame blocks; ASSERT_EQ stops at the first non-zero sample.
    const auto out = run(p.p, std::vector<double>(48000 * 20), nullptr, nullptr, 4096);
    for (double x : out) {
        ASSERT_EQ(0.0, x);
    }
}

TEST(Conformance, AutomationEveryFewSamples) {
    for (int every : {1, 50, 100}) {
        ProcessorHandle p;
        start(p.p);
        const auto input = noise(9600, every);
        std::vector<double> out;
        // One block of `every` frames per change list, so with every = 1 each frame brings new
        // offset, gain and bypass values.
        for (std::size_t pos = 0; pos < input.size(); pos += every) {
            FakeChanges changes;
            const double t = static_cast<double>(pos) / input.size();
            // t climbs from 0 toward 1 across the input; bypass turns on once t passes 0.5.
            changes.set(kOffset, t).set(kGain, 1.0 - t).set(kBypass, t > 0.5 ? 1.0 : 0.0);
            // Only the latest block's output is kept, so each block is checked right after it is
            // produced.
            out = run(p.p, std::vector<double>(input.begin() + pos, input.begin() + pos + every),
                      nullptr, &changes, every);
            ASSERT_TRUE(all_finite(out));
        }
    }
}

TEST(Conformance, ProcessFromAnotherThread) {
    ProcessorHandle p;
    start(p.p);
    std::vector<double> out;
    std::thread audio([&] { out = run(p.p, impulse(2000)); });
    audio.join();
    // 528 = 0.011 × 48000, the latency at the default rate; join() makes the worker's writes to
    // out visible here.
    EXPECT_EQ(1.0, out[528]);
}

TEST(Conformance, BypassPersistsThroughState) {
    ProcessorHandle p;
    start(p.p);
    FakeChanges changes;
    changes.set(kBypass, 1.0);
    // settle() runs 4800 silent frames so the bypass change has fully taken effect before the
    // state is read.
    settle(p.p, changes);
    auto* s = new MemoryStream;
    ASSERT_EQ(kResultOk, p->getState(s));
    ProcessorHandle other;
    start(other.p);
    s->seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(kResultOk, other->setState(s));
    auto* back = new MemoryStream;
    ASSERT_EQ(kResultOk, other->getState(back));
    // Byte 8 is the third 32-bit word, the value of the first (ID, value) pair, which is bypass
    // (ID 0); 4294967295 is 1.0 encoded.
    EXPECT_EQ(4294967295u, *reinterpret_cast<const uint32*>(back->getData() + 8));
    s->release();
    back->release();
}

TEST(Conformance, CarelessHostsCannotBreakIt) {
    // process before any activation: nothing is run, nothing is touched.
    {
        ProcessorHandle p;
        // Initialized only: never set up or activated.
        ASSERT_EQ(kResultOk, p->initialize(nullptr));
        StereoBlock<double> b(256);
        std::fill(b.out[0].begin(), b.out[0].end(), 3.0);
        auto data = b.data();
        EXPECT_EQ(kResultOk, p->process(data));
        EXPECT_EQ(3.0, b.out[0][0]);
    }
    // A higher rate set up without a new activation: the chains keep the rate they were sized
    // for, so nothing overruns, and the next activation takes the new rate.
    {
        ProcessorHandle p;
        start(p.p, 22050);
        ProcessSetup setup{kRealtime, kSample64, 512, 384000.0};
        ASSERT_EQ(kResultOk, p->setupProcessing(setup));
        auto out = run(p.p, impulse(20000));
        // Still the 22050 Hz latency: 0.011 × 22050 = 242.55, truncated to 242.
        EXPECT_EQ(1.0, out[242]);
        ASSERT_EQ(kResultOk, p->setActive(true));
        out = run(p.p, impulse(20000));
        // After the new activation the latency follows 384000 Hz: 0.011 × 384000 = 4224.
        EXPECT_EQ(1.0, out[4224]);
    }
    // Out-of-range and not-a-number values never reach the audio.
    {
        ProcessorHandle p;
        start(p.p);
        FakeChanges changes;
        // NaN, positive infinity and a huge negative value all arrive in the first block, bypass
        // included.
        changes.set(kGain, NAN).set(kOffset, HUGE_VAL).set(kFine, -1e300).set(kBypass, NAN);
        const auto out = run(p.p, noise(6000), nullptr, &changes);
        EXPECT_TRUE(all_finite(out));
    }
}
