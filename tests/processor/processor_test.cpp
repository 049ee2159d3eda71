// The processor component and its processing loop, through the VST 3 interfaces.
#include "processor_fixture.h"

#include "processor/plugin_ids.h"

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace tovrin;
using namespace tovrin::testing;

namespace {

// Returns the index of the first sample that is not exactly zero. If every sample is zero, or v is
// empty, it returns v.size(), so a caller must check the index against the size before reading
// there.
std::size_t first_nonzero(const std::vector<double>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != 0.0) {
            return i;
        }
    }
    return v.size();
}

} // namespace

// The component offers one stereo main audio bus in each direction and no event bus. Asking for a
// bus index, direction or type outside that answers kResultFalse.
TEST(ProcessorComponent, BusesArrangementsAndSizes) {
    ProcessorHandle p;
    ASSERT_EQ(kResultOk, p->initialize(nullptr));
    EXPECT_EQ(1, p->getBusCount(kAudio, kInput));
    EXPECT_EQ(1, p->getBusCount(kAudio, kOutput));
    EXPECT_EQ(0, p->getBusCount(kEvent, kInput));

    BusInfo info{};
    ASSERT_EQ(kResultOk, p->getBusInfo(kAudio, kInput, 0, info));
    EXPECT_EQ(2, info.channelCount);
    EXPECT_EQ(kMain, info.busType);
    EXPECT_EQ(static_cast<uint32>(BusInfo::kDefaultActive), info.flags);
    EXPECT_EQ(std::u16string(u"Input"),
              std::u16string(reinterpret_cast<const char16_t*>(info.name)));
    BusInfo again{};
    ASSERT_EQ(kResultOk, p->getBusInfo(kAudio, kInput, 0, again));
    // memcmp compares the whole struct byte for byte, padding included, so both zero-initialised
    // BusInfo objects must be filled identically.
    EXPECT_EQ(0, std::memcmp(&info, &again, sizeof info)) << "repeated calls give identical info";
    ASSERT_EQ(kResultOk, p->getBusInfo(kAudio, kOutput, 0, info));
    EXPECT_EQ(std::u16string(u"Output"),
              std::u16string(reinterpret_cast<const char16_t*>(info.name)));
    EXPECT_EQ(kResultFalse, p->getBusInfo(kEvent, kInput, 0, info));
    EXPECT_EQ(kResultFalse, p->getBusInfo(kAudio, kInput, 1, info));
    EXPECT_EQ(kResultFalse, p->getBusInfo(kAudio, 7, 0, info));

    // Only one stereo input bus with one stereo output bus is accepted. Mono, a second input bus,
    // a mono output or null arrays are all refused.
    SpeakerArrangement stereo = SpeakerArr::kStereo, mono = SpeakerArr::kMono;
    SpeakerArrangement two[2] = {stereo, stereo};
    EXPECT_EQ(kResultOk, p->setBusArrangements(&stereo, 1, &stereo, 1));
    EXPECT_EQ(kResultFalse, p->setBusArrangements(&mono, 1, &mono, 1));
    EXPECT_EQ(kResultFalse, p->setBusArrangements(two, 2, &stereo, 1));
    EXPECT_EQ(kResultFalse, p->setBusArrangements(&stereo, 1, &mono, 1));
    EXPECT_EQ(kResultFalse, p->setBusArrangements(nullptr, 1, nullptr, 1));
    SpeakerArrangement arr = 0;
    EXPECT_EQ(kResultOk, p->getBusArrangement(kOutput, 0, arr));
    EXPECT_EQ(SpeakerArr::kStereo, arr);
    EXPECT_EQ(kResultFalse, p->getBusArrangement(kInput, 1, arr));

    EXPECT_EQ(kResultTrue, p->canProcessSampleSize(kSample32));
    EXPECT_EQ(kResultTrue, p->canProcessSampleSize(kSample64));
    EXPECT_EQ(kResultFalse, p->canProcessSampleSize(2));
    EXPECT_EQ(kResultFalse, p->canProcessSampleSize(-1));
    EXPECT_EQ(kNotImplemented, p->setIoMode(kAdvanced));
    EXPECT_EQ(kNoTail, p->getTailSamples());
    EXPECT_EQ(0u, p->getProcessContextRequirements());
    EXPECT_EQ(kResultOk, p->activateBus(kAudio, kInput, 0, false));

    TUID cid{};
    ASSERT_EQ(kResultOk, p->getControllerClassId(cid));
    EXPECT_TRUE(FUID::fromTUID(cid) == controller_class_id);
}

TEST(ProcessorComponent, InterfacesAndLatency) {
    ProcessorHandle p;
    // Each successful queryInterface adds a reference, so the pointer it gives is released to keep
    // the handle's count balanced.
    for (const FUID* iid :
         {&IAudioProcessor::iid, &IComponent::iid, &IPluginBase::iid,
          &IProcessContextRequirements::iid, &IConnectionPoint::iid, &FUnknown::iid}) {
        void* obj = nullptr;
        ASSERT_EQ(kResultOk, p->queryInterface(iid->toTUID(), &obj));
        static_cast<FUnknown*>(obj)->release();
    }
    // No rate is known before setupProcessing, so the reported latency is 0.
    EXPECT_EQ(0u, p->getLatencySamples());
    struct {
        double rate;
        uint32 latency;
    } cases[] = {{48000, 528}, {44100, 485}, {96000, 1056}, {22050, 242}, {1234.5678, 13}};
    for (const auto& c : cases) {
        ProcessSetup setup{kRealtime, kSample32, 512, c.rate};
        ASSERT_EQ(kResultOk, p->setupProcessing(setup));
        EXPECT_EQ(c.latency, p->getLatencySamples()) << c.rate;
    }
    // Each refused rate leaves the latency from the last accepted setup in place.
    for (double bad : {1.0, 0.0, -48000.0, std::nan(""), HUGE_VAL, 1e300}) {
        ProcessSetup setup{kRealtime, kSample32, 512, bad};
        EXPECT_EQ(kResultFalse, p->setupProcessing(setup)) << bad;
    }
    EXPECT_EQ(13u, p->getLatencySamples()) << "the last accepted rate stays";
}

TEST(ProcessLoop, ImpulsePositionsPerSetting) {
    // Offset / Fine normalized, the delay in frames at 48 kHz and the gain applied.
    struct {
        // From the table, the delay in ms is 20 × offset + 2 × fine and the applied gain is 2 ×
        // gain − 1. For example 0.75, 0.75 gives 15 + 1.5 = 16.5 ms = 792 frames, and gain 0.75
        // gives 0.5.
        double offset, fine, gain, bypass;
        std::size_t frames;
        double applied;
    } cases[] = {
        {0.5, 0.5, 1.0, 0, 528, 1.0},   {1.0, 1.0, 1.0, 0, 1056, 1.0},
        {0.0, 0.0, 1.0, 0, 0, 1.0},     {0.0, 0.5, 1.0, 0, 48, 1.0},
        {0.75, 0.75, 1.0, 0, 792, 1.0}, {1.0, 0.5, 1.0, 0, 1008, 1.0},
        {0.5, 0.5, 0.0, 0, 528, -1.0},  {0.5, 0.5, 0.75, 0, 528, 0.5},
        {0.0, 1.0, 0.0, 1, 528, 1.0},
    };
    // In the last row bypass overrides the offset, fine and gain set with it: the impulse comes
    // out at the 528-frame latency at unity gain.
    for (const auto& c : cases) {
        ProcessorHandle p;
        start(p.p);
        FakeChanges changes;
        changes.set(kOffset, c.offset).set(kFine, c.fine).set(kGain, c.gain).set(kBypass, c.bypass);
        settle(p.p, changes);
        std::vector<double> right;
        const auto left = run(p.p, impulse(2048), &right);
        const std::size_t at = first_nonzero(left);
        EXPECT_EQ(c.frames, at) << c.offset << " " << c.fine;
        // at equals left.size() when nothing came through, so this assert stops the reads below
        // from going past the end.
        ASSERT_LT(at, left.size());
        EXPECT_EQ(c.applied, left[at]);
        // The right output is expected at −0.5 times the left, at the same frame, so both channels
        // share the delay and the gain.
        EXPECT_EQ(-0.5 * c.applied, right[at]);
    }
}

TEST(ProcessLoop, CrossFadeIsLinearBetweenTwoTaps) {
    ProcessorHandle p;
    start(p.p);
    const auto input = noise(6000);
    FakeChanges changes;
    changes.set(kOffset, 1.0);
    const auto out = run(p.p, input, nullptr, &changes);
    // Frames before the input starts read as silence.
    auto in_at = [&](long i) { return i < 0 ? 0.0 : input[i]; };
    // Offset 1 moves the delay from the starting 528 frames (11 ms) to 1008 (21 ms). The output
    // fades linearly over 2400 frames (50 ms at 48 kHz), with w going from 0 on the old tap toward
    // 1 on the new one.
    const double r = 1.0 / 2400.0;
    for (long f = 0; f < 6000; ++f) {
        double expected;
        if (f < 2400) {
            const double w = static_cast<double>(f) * r;
            expected = in_at(f - 1008) * w + in_at(f - 528) * (1.0 - w);
        } else {
            expected = in_at(f - 1008);
        }
        ASSERT_EQ(expected, out[f]) << "frame " << f;
    }
}

TEST(ProcessLoop, ChangesDuringAFadeWaitForItToEnd) {
    ProcessorHandle p;
    start(p.p);
    // First change at frame 0, second 480 frames (10 ms) later.
    auto first = std::make_unique<FakeChanges>();
    first->set(kGain, 0.75); // gain 0.5
    auto second = std::make_unique<FakeChanges>();
    second->set(kGain, 0.25); // gain -0.5
    std::vector<double> out;
    const std::vector<double> ones(480, 1.0);
    // Twelve 480-frame blocks cover 5760 frames. Block 0 carries the change to gain 0.5 and block
    // 1, at frame 480, the change to −0.5.
    for (int block = 0; block < 12; ++block) {
        StereoBlock<double> b(480);
        std::fill(b.in[0].begin(), b.in[0].end(), 1.0);
        auto data = b.data(block == 0 ? first.get() : block == 1 ? second.get() : nullptr);
        ASSERT_EQ(kResultOk, p->process(data));
        out.insert(out.end(), b.out[0].begin(), b.out[0].end());
    }
    // Input is 1 from frame 0, so from frame 528 on the output is the mix of the gains.
    const double r = 1.0 / 2400.0;
    // The delayed input of 1 first arrives at frame 528. The second fade is held until the first
    // ends at frame 2400 and runs to frame 4800.
    for (long f = 528; f < 5760; ++f) {
        double expected;
        if (f < 2400) {
            const double w = static_cast<double>(f) * r;
            expected = 0.5 * w + 1.0 * (1.0 - w);
        } else if (f < 4800) {
            const double w = static_cast<double>(f - 2400) * r;
            expected = -0.5 * w + 0.5 * (1.0 - w);
        } else {
            expected = -0.5;
        }
        ASSERT_EQ(expected, out[f]) << "frame " << f;
    }
}

TEST(ProcessLoop, NewFadeStartsMidBlockRightAfterTheOldOne) {
    ProcessorHandle p;
    start(p.p);
    FakeChanges first;
    first.set(kGain, 0.75);
    run(p.p, std::vector<double>(2300, 1.0), nullptr, &first, 2300); // 100 frames of fade left
    FakeChanges second;
    second.set(kGain, 0.25);
    // This change arrives at the start of the block but waits for the old fade's last 100 frames.
    // At frame 100 of this block a new fade starts with w back at 0.
    const auto out = run(p.p, std::vector<double>(300, 1.0), nullptr, &second, 300);
    const double r = 1.0 / 2400.0;
    // w continues from 2300/2400 on the first frame of this block.
    for (int f = 0; f < 100; ++f) {
        const double w = static_cast<double>(2300 + f) * r;
        ASSERT_EQ(0.5 * w + 1.0 * (1.0 - w), out[f]) << f;
    }
    EXPECT_EQ(0.5, out[100]) << "w = 0: the outgoing chain alone";
    EXPECT_EQ(-0.5 * r + 0.5 * (1.0 - r), out[101]);
}

TEST(ProcessLoop, BypassFadesToTheLatencyAtUnityGain) {
    ProcessorHandle p;
    start(p.p);
    FakeChanges setting;
    setting.set(kOffset, 0.9).set(kGain, 0.1);
    settle(p.p, setting);
    FakeChanges bypass;
    bypass.set(kBypass, 1.0);
    settle(p.p, bypass);
    const auto input = noise(3000, 7);
    std::vector<double> right;
    const auto out = run(p.p, input, &right);
    // After bypass, the output is the input delayed by exactly the 528-frame reported latency at
    // gain 1. The 0.9 offset and the 0.1 gain no longer show.
    for (std::size_t f = 528; f < 3000; ++f) {
        ASSERT_EQ(input[f - 528], out[f]) << f;
        ASSERT_EQ(-0.5 * input[f - 528], right[f]) << f;
    }
}

TEST(ProcessLoop, InPlaceAnd32BitPaths) {
    const auto input = noise(3000, 3);
    // The same noise goes through in three 1000-frame blocks, with the change in the first block
    // only. It is run either with separate output buffers or in place, where the result is read
    // back from the input buffers, and at 32 or 64 bits.
    auto run_once = [&](bool in_place, bool single) {
        ProcessorHandle p;
        start(p.p);
        FakeChanges changes;
        changes.set(kOffset, 0.3).set(kGain, 0.2);
        std::vector<double> out;
        for (std::size_t pos = 0; pos < input.size(); pos += 1000) {
            if (single) {
                StereoBlock<float> b(1000);
                for (int i = 0; i < 1000; ++i) {
                    b.in[0][i] = static_cast<float>(input[pos + i]);
                    b.in[1][i] = static_cast<float>(input[pos + i]);
                }
                auto data = b.data(pos == 0 ? &changes : nullptr, in_place);
                EXPECT_EQ(kResultOk, p->process(data));
                const auto& o = in_place ? b.in[0] : b.out[0];
                out.insert(out.end(), o.begin(), o.end());
            } else {
                StereoBlock<double> b(1000);
                for (int i = 0; i < 1000; ++i) {
                    b.in[0][i] = b.in[1][i] = input[pos + i];
                }
                auto data = b.data(pos == 0 ? &changes : nullptr, in_place);
                EXPECT_EQ(kResultOk, p->process(data));
                const auto& o = in_place ? b.in[0] : b.out[0];
                out.insert(out.end(), o.begin(), o.end());
            }
        }
        return out;
    };
    const auto separate = run_once(false, false);
    // Processing in place must match separate buffers bit for bit.
    EXPECT_EQ(separate, run_once(true, false));
    const auto single = run_once(false, true);
    EXPECT_EQ(single, run_once(true, true));
    // The 32-bit path widens its input and rounds each output once.
    ProcessorHandle ref;
    start(ref.p);
    std::vector<double> widened(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        // Rounding each input sample to float and back gives the exact values the 32-bit path
        // sees.
        widened[i] = static_cast<float>(input[i]);
    }
    FakeChanges changes;
    changes.set(kOffset, 0.3).set(kGain, 0.2);
    std::vector<double> expected;
    for (std::size_t pos = 0; pos < input.size(); pos += 1000) {
        StereoBlock<double> b(1000);
        std::copy(widened.begin() + pos, widened.begin() + pos + 1000, b.in[0].begin());
        std::copy(widened.begin() + pos, widened.begin() + pos + 1000, b.in[1].begin());
        auto data = b.data(pos == 0 ? &changes : nullptr);
        ASSERT_EQ(kResultOk, ref->process(data));
        for (double v : b.out[0]) {
            // Each 64-bit result is rounded to float once, and the 32-bit output must equal that.
            expected.push_back(static_cast<float>(v));
        }
    }
    EXPECT_EQ(expected, single);
}

TEST(ProcessLoop, ParameterChangesWithoutAudio) {
    ProcessorHandle p;
    start(p.p);
    // A zero-sample block with no buffers still takes the change.
    FakeChanges changes;
    changes.set(kGain, 0.0);
    // A default ProcessData has zero samples and null buffers. Only the sample size and the change
    // list are filled in.
    ProcessData empty;
    empty.symbolicSampleSize = kSample32;
    empty.inputParameterChanges = &changes;
    EXPECT_EQ(kResultOk, p->process(empty));
    // 4800 frames of silence, two fade lengths, let the fade to gain −1 finish before the impulse
    // is measured.
    run(p.p, std::vector<double>(4800));
    const auto out = run(p.p, impulse(1000));
    // Normalized gain 0 maps to −1, seen at the default 528-frame delay.
    EXPECT_EQ(-1.0, out[528]);

    // A change list whose only queue has an unknown ID starts a fade toward unchanged values:
    // the output stays what it was.
    FakeChanges unknown;
    unknown.set(7, 1.0);
    const auto same = run(p.p, impulse(1000), nullptr, &unknown);
    EXPECT_EQ(-1.0, same[528]);

    // An unsupported sample size with audio present: kResultFalse, the change still taken.
    FakeChanges gain_back;
    gain_back.set(kGain, 1.0);
    StereoBlock<double> b(64);
    auto data = b.data(&gain_back);
    // 5 is neither kSample32 nor kSample64.
    data.symbolicSampleSize = 5;
    EXPECT_EQ(kResultFalse, p->process(data));
    run(p.p, std::vector<double>(4800));
    EXPECT_EQ(1.0, run(p.p, impulse(1000))[528]);
}

TEST(ProcessLoop, OnlyTheLastPointCountsAndBadValuesAreHarmless) {
    ProcessorHandle p;
    start(p.p);
    FakeChanges changes;
    changes.add(kGain, {{0, 0.0}, {100, 0.25}, {200, 0.75}}); // last: gain 0.5
    changes.add(kOffset, {{0, std::nan("")}});                // ignored
    changes.add(kFine, {{0, 7.5}});                           // limited to 1: +1 ms
    changes.add(kBypass, {});                                 // no points: ignored
    settle(p.p, changes);
    const auto out = run(p.p, impulse(1200));
    // 576 frames is 12 ms: the fine value clamped to 1 adds 2 ms to the 10 ms of the offset, which
    // keeps its default because its NaN point is dropped.
    EXPECT_EQ(576u, first_nonzero(out)); // floor(48000 * 0.012)
    EXPECT_EQ(0.5, out[576]);
}
