// A host saving a project and reopening it: both halves save their state, fresh halves load
// it in the order DAWs use, and the reopened plug-in sounds exactly as before. Also the values
// a user types landing on whole frames, and the delay of a neutral setting being exactly the
// reported latency at every rate.
#include "controller/plugin_controller.h"
#include "processor_fixture.h"
#include "text/utf16_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Bytes = std::vector<unsigned char>;

// Rates hosts run at, and the odd ones they probe with.
constexpr double kRates[] = {44100.0,   48000.0,   88200.0,   96000.0,  192000.0,
                             1234.5678, 12345.678, 123456.78, 1234567.8};

void noPage(const char*) {}

struct ControllerHandle {
    ControllerHandle() : c(new PluginController(noPage)) { c->initialize(nullptr); }
    ~ControllerHandle() {
        c->terminate();
        c->release();
    }
    PluginController* operator->() const { return c; }
    PluginController* c;
};

Bytes bytesOf(MemoryStream& stream) {
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

void rewind(IBStream& stream) {
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
}

// A processor as a DAW opens a project: the saved state before the set-up.
void openWithState(PluginProcessor* p, double rate, IBStream* state) {
    ASSERT_EQ(kResultOk, p->initialize(nullptr));
    if (state) {
        rewind(*state);
        ASSERT_EQ(kResultOk, p->setState(state));
    }
    ProcessSetup setup{kRealtime, kSample64, 8192, rate};
    ASSERT_EQ(kResultOk, p->setupProcessing(setup));
    ASSERT_EQ(kResultOk, p->setActive(true));
    ASSERT_EQ(kResultOk, p->setProcessing(true));
}

// Delivers values as parameter changes in a block without audio, then stops and starts the
// processor as hosts do around a change of set-up: the delay line restarts silent with the new
// values, without a cross-fade.
void deliver(PluginProcessor* p, const std::vector<std::pair<ParamID, double>>& values) {
    FakeChanges changes;
    for (const auto& [id, value] : values) {
        changes.set(id, value);
    }
    StereoBlock<double> noAudio(0);
    ProcessData data = noAudio.data(&changes);
    EXPECT_EQ(kResultOk, p->process(data));
    p->setProcessing(false);
    p->setActive(false);
    p->setActive(true);
    p->setProcessing(true);
}

// Runs `input` through both channels in one block; returns the left output.
std::vector<double> render(PluginProcessor* p, const std::vector<double>& input) {
    StereoBlock<double> block(static_cast<int>(input.size()));
    block.in[0] = input;
    block.in[1] = input;
    ProcessData data = block.data();
    EXPECT_EQ(kResultOk, p->process(data));
    return block.out[0];
}

// The value the controller shows for a parameter, as a number ("on"/"off" as 1/0). A value
// restored just below a centre of zero shows as "-0.0": the same number.
double shownValue(PluginController* c, ParamID id) {
    String128 text{};
    c->getParamStringByValue(id, c->getParamNormalized(id), text);
    const std::string shown = fromUtf16(text, 128).value_or("?");
    if (shown == "on" || shown == "off") {
        return shown == "on" ? 1.0 : 0.0;
    }
    return std::stod(shown);
}

// One setting as normalized values, in parameter ID order.
using Setting = std::vector<double>;

// Saves a project holding `setting` in the running processor `before` and reopens it; every
// difference is a failure.
void saveAndReopen(PluginProcessor* before, double rate, const Setting& setting, bool editorSized) {
    const bool bypassed = setting[kBypass] == 1.0;
    const bool exactGain = bypassed || setting[kGain] == 0.0 || setting[kGain] == 1.0;
    // Long enough to hear this setting's delay (11 ms plus the offset) with frames to spare.
    const double offsetSeconds = (setting[kOffset] - 0.5) * 0.02 + (setting[kFine] - 0.5) * 0.002;
    const double delaySeconds = 0.011 + (bypassed ? 0.0 : offsetSeconds);
    const std::vector<double> input =
        noise(static_cast<std::size_t>(std::ceil(rate * delaySeconds)) + 16, 7);

    // The session before saving: values arrive as parameter changes and through the
    // controller, as when a user turns the knobs.
    std::vector<std::pair<ParamID, double>> values;
    for (ParamID id = 0; id < setting.size(); ++id) {
        values.emplace_back(id, setting[id]);
    }
    deliver(before, values);
    const std::vector<double> heard = render(before, input);
    ControllerHandle editing;
    for (const auto& [id, value] : values) {
        editing->setParamNormalized(id, value);
    }
    if (editorSized) {
        editing->saveSize(300, 520);
    }

    // The project: both states, the controller's empty when no editor size was saved.
    MemoryStream component, controllerState;
    ASSERT_EQ(kResultOk, before->getState(&component));
    ASSERT_EQ(kResultOk, editing->getState(&controllerState));
    ASSERT_EQ(editorSized ? 9 : 0, controllerState.getSize());

    // Reopening: the processor, then the controller with both states.
    ProcessorHandle after;
    openWithState(after.p, rate, &component);
    ControllerHandle reopened;
    rewind(component);
    ASSERT_EQ(kResultOk, reopened->setComponentState(&component));
    rewind(controllerState);
    ASSERT_EQ(kResultOk, reopened->setState(&controllerState));

    const std::vector<double> heardAgain = render(after.p, input);
    if (exactGain) {
        ASSERT_EQ(heard, heardAgain);
    } else {
        // Gain 0 comes back within the state's resolution (2.33e-10 per normalized value,
        // twice that in gain): silent before, -190 dB after. The delay is checked by the
        // settings with gain -1 and 1.
        ASSERT_EQ(heard.size(), heardAgain.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            ASSERT_NEAR(heard[i], heardAgain[i], 5e-10) << "frame " << i;
        }
    }
    for (const auto& [id, value] : values) {
        ASSERT_EQ(shownValue(editing.c, id), shownValue(reopened.c, id)) << "parameter " << id;
    }

    // Saving the reopened project again gives the same bytes.
    MemoryStream component2, controllerState2;
    after->getState(&component2);
    reopened->getState(&controllerState2);
    ASSERT_EQ(bytesOf(component), bytesOf(component2));
    ASSERT_EQ(bytesOf(controllerState), bytesOf(controllerState2));
}

// Every Offset (0.5 ms steps) with every Fine (0.1 ms steps), with gains that let the delay be
// heard; Gain 0 and Bypass, which hide the offset, on a coarser grid. At the highest rate, where
// a render costs most, every grid is coarser.
TEST(ReopenedProject, SoundsAsBeforeSavingForEverySettingAndRate) {
    struct Grid {
        int step; // in grid points: 0.5 ms of Offset, 0.1 ms of Fine
        std::vector<std::pair<int, int>> bypassAndGain;
    };
    const Grid grids[] = {
        {1, {{0, -1}, {0, 1}}},
        {5, {{0, 0}, {1, -1}, {1, 0}, {1, 1}}},
    };
    for (const double rate : kRates) {
        const int coarser = rate > 1e6 ? 4 : 1;
        ProcessorHandle before;
        openWithState(before.p, rate, nullptr);
        for (const Grid& grid : grids) {
            std::size_t n = 0;
            for (int offset = 0; offset <= 40; offset += grid.step * coarser) {
                for (int fine = 0; fine <= 20; fine += grid.step * coarser) {
                    const auto [bypass, gain] = grid.bypassAndGain[n++ % grid.bypassAndGain.size()];
                    const Setting setting{double(bypass), offset / 40.0, fine / 20.0,
                                          (gain + 1) / 2.0};
                    SCOPED_TRACE(::testing::Message()
                                 << rate << " Hz, bypass " << bypass << ", offset "
                                 << offset * 0.5 - 10.0 << " ms, fine " << fine * 0.1 - 1.0
                                 << " ms, gain " << gain);
                    saveAndReopen(before.p, rate, setting, n % 2 == 0);
                    if (::testing::Test::HasFatalFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// The normalized value of a text as a user types it.
double typed(PluginController* c, ParamID id, const std::string& text) {
    String128 wide{};
    EXPECT_TRUE(toUtf16(text, wide, 128));
    ParamValue value = -1.0;
    EXPECT_EQ(kResultOk, c->getParamValueByString(id, wide, value));
    return value;
}

// Where a unit impulse at frame 0 comes out; the output's length if nowhere.
std::size_t impulseDelay(PluginProcessor* p, std::size_t frames) {
    const std::vector<double> out = render(p, impulse(frames));
    std::size_t at = 0;
    while (at < out.size() && out[at] == 0.0) {
        ++at;
    }
    return at;
}

TEST(TypedValues, LandOnWholeFrames) {
    const struct {
        const char* offset;
        const char* fine;
        std::size_t frames; // at 48 kHz, the latency of 528 frames included
    } cases[] = {
        {"-10", "0", 48},  {"10", "0", 1008}, {"-10", "-1", 0},
        {"10", "1", 1056}, {"0", "0", 528},   {"-5.5", "0", 264},
    };
    ControllerHandle typing;
    ProcessorHandle p;
    openWithState(p.p, 48000.0, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Offset " << c.offset << ", Fine " << c.fine);
        deliver(p.p, {{kOffset, typed(typing.c, kOffset, c.offset)},
                      {kFine, typed(typing.c, kFine, c.fine)}});
        EXPECT_EQ(c.frames, impulseDelay(p.p, 1100));
    }
}

// Bypass, a typed zero offset and a zero offset restored from a saved state all delay by
// exactly the reported latency.
TEST(NeutralSettings, DelayByTheReportedLatencyAtEveryRate) {
    ControllerHandle typing;
    MemoryStream defaults;
    {
        ProcessorHandle fresh;
        ASSERT_EQ(kResultOk, fresh->initialize(nullptr));
        ASSERT_EQ(kResultOk, fresh->getState(&defaults));
    }
    for (const double rate : kRates) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz");
        ProcessorHandle typed0, bypassed, restored;
        openWithState(typed0.p, rate, nullptr);
        deliver(typed0.p,
                {{kOffset, typed(typing.c, kOffset, "0")}, {kFine, typed(typing.c, kFine, "0")}});
        openWithState(bypassed.p, rate, nullptr);
        deliver(bypassed.p, {{kBypass, 1.0}, {kOffset, 0.0}, {kFine, 1.0}});
        openWithState(restored.p, rate, &defaults);

        const std::size_t latency = restored->getLatencySamples();
        for (PluginProcessor* p : {typed0.p, bypassed.p, restored.p}) {
            EXPECT_EQ(latency, impulseDelay(p, latency + 16));
        }
    }
}

} // namespace
} // namespace tovrin::testing
