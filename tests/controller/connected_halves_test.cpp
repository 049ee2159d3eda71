// The controller and the processor connected as a host connects them, with a host context that
// creates messages: values set on the controller survive a save and restore made before the
// host's next `process`, and the host's echoes of its own automation leave the audio as it is.
#include "controller/plugin_controller.h"
#include "processor/message_protocol.h"
#include "processor_fixture.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

void noPage(const char*) {}

// Both halves initialised with one host context (or none) and connected to each other, set
// up for `rate` after connecting (or before, with `setUpFirst`) and processing.
struct ConnectedPlugin {
    explicit ConnectedPlugin(bool withContext = true, double rate = 48000.0,
                             bool setUpFirst = false) {
        IHostApplication* context = withContext ? &host : nullptr;
        EXPECT_EQ(kResultOk, processor->initialize(context));
        EXPECT_EQ(kResultOk, controller->initialize(context));
        ProcessSetup setup{kRealtime, kSample64, 8192, rate};
        if (setUpFirst) {
            EXPECT_EQ(kResultOk, processor->setupProcessing(setup));
            rateBeforeConnecting = controller->getProcessorSampleRate();
        }
        EXPECT_EQ(kResultOk, processor->connect(controller));
        EXPECT_EQ(kResultOk, controller->connect(processor));
        if (!setUpFirst) {
            EXPECT_EQ(kResultOk, processor->setupProcessing(setup));
        }
        EXPECT_EQ(kResultOk, processor->setActive(true));
        EXPECT_EQ(kResultOk, processor->setProcessing(true));
    }
    ~ConnectedPlugin() {
        processor->disconnect(controller);
        controller->disconnect(processor);
        controller->terminate();
        processor->terminate();
        controller->release();
        processor->release();
    }

    HostApplication host;
    PluginProcessor* processor = new PluginProcessor;
    PluginController* controller = new PluginController(noPage);
    double rateBeforeConnecting = -1;
};

using Values = std::vector<std::pair<ParamID, double>>;

// A host's parameter set: the controller takes the values at once, the processor's copies
// wait in `queue` for its next `process`.
void setOnController(PluginController* c, const Values& values, FakeChanges& queue) {
    for (const auto& [id, value] : values) {
        ASSERT_EQ(kResultOk, c->setParamNormalized(id, value));
        queue.set(id, value);
    }
}

void processBlock(PluginProcessor* p, int frames, IParameterChanges* changes) {
    StereoBlock<double> block(frames);
    ProcessData data = block.data(changes);
    ASSERT_EQ(kResultOk, p->process(data));
}

void rewind(IBStream& stream) {
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
}

// A validator's state round trip after fuzzing the parameters: values set on the controller,
// both states saved, other values set, the states restored and the values read back from the
// controller. The processor had taken values from its queue before.
TEST(ConnectedHalves, ValuesSetOnTheControllerSurviveASaveAndRestore) {
    const Values earlier{{kOffset, 0.3}, {kFine, 0.3}, {kGain, 0.3}};
    const Values set{{kOffset, 0.617584}, {kFine, 0.2}, {kGain, 0.9}};
    const Values other{{kOffset, 0.1}, {kFine, 0.8}, {kGain, 0.4}};
    for (const bool flushed : {false, true}) {
        SCOPED_TRACE(flushed ? "flushed with a process call of 0 frames" : "no process call");
        ConnectedPlugin plugin;
        FakeChanges delivered;
        setOnController(plugin.controller, earlier, delivered);
        processBlock(plugin.processor, 64, &delivered);

        FakeChanges pending;
        setOnController(plugin.controller, set, pending);
        if (flushed) {
            processBlock(plugin.processor, 0, &pending);
        }
        MemoryStream component, controllerState;
        ASSERT_EQ(kResultOk, plugin.processor->getState(&component));
        ASSERT_EQ(kResultOk, plugin.controller->getState(&controllerState));

        FakeChanges more;
        setOnController(plugin.controller, other, more);
        rewind(component);
        ASSERT_EQ(kResultOk, plugin.processor->setState(&component));
        rewind(component);
        ASSERT_EQ(kResultOk, plugin.controller->setComponentState(&component));
        rewind(controllerState);
        ASSERT_EQ(kResultOk, plugin.controller->setState(&controllerState));

        for (const auto& [id, value] : set) {
            EXPECT_NEAR(value, plugin.controller->getParamNormalized(id), 1e-9)
                << "parameter " << id;
        }
        // The processor, restored, sounds with the same values.
        MemoryStream again;
        ASSERT_EQ(kResultOk, plugin.processor->getState(&again));
        EXPECT_EQ(std::vector<char>(component.getData(), component.getData() + component.getSize()),
                  std::vector<char>(again.getData(), again.getData() + again.getSize()));
    }
}

// An automation ramp played through the processor, the host echoing the ramp's values into
// the controller late, early and twice: the output is the same, sample for sample, as without
// echoes, and so is the state saved after the ramp.
TEST(ConnectedHalves, EchoesOfAutomationLeaveTheAudioAsItIs) {
    constexpr int block = 64;
    constexpr int blocks = 80;
    const std::vector<double> input = noise(block * blocks, 3);
    // The ramp's value at the end of block b.
    const auto offsetAt = [](int b) { return 0.2 + 0.6 * b / blocks; };
    const auto gainAt = [](int b) { return 1.0 - 0.5 * b / blocks; };

    struct Played {
        std::vector<double> audio;
        std::vector<char> state;
    };
    const auto play = [&](bool echoes) {
        ConnectedPlugin plugin;
        Played played;
        std::vector<double>& out = played.audio;
        for (int b = 0; b < blocks; ++b) {
            if (echoes && b + 1 < blocks) {
                // A host that shows the value ahead of the audio.
                plugin.controller->setParamNormalized(kOffset, offsetAt(b + 1));
            }
            FakeChanges changes;
            changes.add(kOffset, {{0, offsetAt(b) - 0.001},
                                  {block / 2, offsetAt(b) - 0.0005},
                                  {block - 1, offsetAt(b)}});
            changes.add(kGain, {{block - 1, gainAt(b)}});
            StereoBlock<double> audio(block);
            std::copy_n(input.begin() + b * block, block, audio.in[0].begin());
            std::copy_n(input.begin() + b * block, block, audio.in[1].begin());
            ProcessData data = audio.data(&changes);
            EXPECT_EQ(kResultOk, plugin.processor->process(data));
            out.insert(out.end(), audio.out[0].begin(), audio.out[0].end());
            out.insert(out.end(), audio.out[1].begin(), audio.out[1].end());
            if (echoes && b >= 2) {
                // A host that echoes late, and more than once.
                plugin.controller->setParamNormalized(kOffset, offsetAt(b - 2));
                plugin.controller->setParamNormalized(kGain, gainAt(b - 2));
                plugin.controller->setParamNormalized(kGain, gainAt(b));
            }
        }
        processBlock(plugin.processor, 0, nullptr);
        MemoryStream state;
        EXPECT_EQ(kResultOk, plugin.processor->getState(&state));
        played.state.assign(state.getData(), state.getData() + state.getSize());
        return played;
    };
    const Played plain = play(false);
    const Played echoed = play(true);
    ASSERT_EQ(plain.audio.size(), echoed.audio.size());
    EXPECT_TRUE(plain.audio == echoed.audio);
    EXPECT_EQ(plain.state, echoed.state);
}

std::vector<char> bytesOf(MemoryStream& stream) {
    return std::vector<char>(stream.getData(), stream.getData() + stream.getSize());
}

// The processor tells the controller its sample rate, for the editor's readout, whenever it is
// set up or activated and when it is connected after being set up; neither state changes.
TEST(ConnectedHalves, TheControllerLearnsTheProcessorsSampleRateAndNoStateChanges) {
    ConnectedPlugin plugin;
    EXPECT_EQ(plugin.controller->getProcessorSampleRate(), 48000.0);
    MemoryStream componentBefore, controllerBefore;
    ASSERT_EQ(kResultOk, plugin.processor->getState(&componentBefore));
    ASSERT_EQ(kResultOk, plugin.controller->getState(&controllerBefore));

    ASSERT_EQ(kResultOk, plugin.processor->setActive(false));
    ProcessSetup setup{kRealtime, kSample64, 8192, 96000.0};
    ASSERT_EQ(kResultOk, plugin.processor->setupProcessing(setup));
    EXPECT_EQ(plugin.controller->getProcessorSampleRate(), 96000.0);
    ASSERT_EQ(kResultOk, plugin.processor->setActive(true));
    // A rate the processor refuses is not passed on.
    setup.sampleRate = 0;
    EXPECT_NE(kResultOk, plugin.processor->setupProcessing(setup));
    EXPECT_EQ(plugin.controller->getProcessorSampleRate(), 96000.0);

    MemoryStream componentAfter, controllerAfter;
    ASSERT_EQ(kResultOk, plugin.processor->getState(&componentAfter));
    ASSERT_EQ(kResultOk, plugin.controller->getState(&controllerAfter));
    EXPECT_EQ(bytesOf(componentBefore), bytesOf(componentAfter));
    EXPECT_EQ(bytesOf(controllerBefore), bytesOf(controllerAfter));

    // Messages that claim a rate out of range, or none, change nothing.
    HostApplication host;
    for (const double bad : {0.0, -48000.0, 1e9, std::nan("")}) {
        TUID iid;
        IMessage::iid.toTUID(iid);
        void* made = nullptr;
        ASSERT_EQ(kResultOk, host.createInstance(iid, iid, &made));
        auto* message = static_cast<IMessage*>(made);
        message->setMessageID(messages::sample_rate_message);
        message->getAttributes()->setFloat(messages::rate_attribute, bad);
        plugin.controller->notify(message);
        message->release();
        EXPECT_EQ(plugin.controller->getProcessorSampleRate(), 96000.0) << bad;
    }
}

TEST(ConnectedHalves, ARateSetUpBeforeConnectingArrivesWithTheConnection) {
    ConnectedPlugin plugin(true, 44100.0, true);
    EXPECT_EQ(plugin.rateBeforeConnecting, 0.0);
    EXPECT_EQ(plugin.controller->getProcessorSampleRate(), 44100.0);
}

TEST(ConnectedHalves, WithoutAHostContextThatMakesMessagesTheRateStaysUnknown) {
    ConnectedPlugin plugin(false);
    EXPECT_EQ(plugin.controller->getProcessorSampleRate(), 0.0);
}

} // namespace
} // namespace tovrin::testing
