// Values the controller passes on as messages: which value the component state holds, and
// messages that are not ours or not usable.
#include "processor_fixture.h"

#include "processor/message_protocol.h"
#include "processor/parameter_state.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace tovrin;
using namespace tovrin::testing;

namespace {

IPtr<IMessage> hostValue(ParamID id, double value) {
    IPtr<IMessage> message = owned(new HostMessage);
    EXPECT_TRUE(messages::write_host_value(message, {id, value}));
    return message;
}

// The values the component state holds, in ID order.
std::vector<double> stateValues(PluginProcessor* p) {
    MemoryStream stream;
    EXPECT_EQ(kResultOk, p->getState(&stream));
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    std::vector<double> values(4, -1.0);
    EXPECT_TRUE(read_parameter_state(&stream, values));
    return values;
}

// A block of `frames` frames, with `changes`.
void process(PluginProcessor* p, int frames, IParameterChanges* changes = nullptr) {
    StereoBlock<double> block(frames);
    ProcessData data = block.data(changes);
    EXPECT_EQ(kResultOk, p->process(data));
}

void restore(PluginProcessor* p, double offset) {
    MemoryStream stream;
    write_parameter_state(&stream, {0.0, offset, 0.5, 1.0});
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(kResultOk, p->setState(&stream));
}

} // namespace

// The host's value stands in the state until the next process call or restore; the processor's
// own value wins from then on.
TEST(HostValue, StandsInTheStateUntilTheNextProcessOrRestore) {
    struct Case {
        const char* what;
        std::function<void(PluginProcessor*)> after; // run after the message for Offset 0.625
        double offset;                               // in the state afterwards
    };
    const Case cases[] = {
        {"nothing", [](PluginProcessor*) {}, 0.625},
        {"a later value", [](PluginProcessor* p) { p->notify(hostValue(kOffset, 0.75)); }, 0.75},
        {"a flush of 0 frames", [](PluginProcessor* p) { process(p, 0); }, 0.5},
        {"a block without changes", [](PluginProcessor* p) { process(p, 64); }, 0.5},
        {"a block delivering 0.25",
         [](PluginProcessor* p) {
             FakeChanges changes;
             changes.set(kOffset, 0.25);
             process(p, 64, &changes);
         },
         0.25},
        {"a restore of 0.125", [](PluginProcessor* p) { restore(p, 0.125); }, 0.125},
        {"a restart", [](PluginProcessor* p) { p->terminate(), p->initialize(nullptr); }, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessorHandle p;
        start(p.p);
        ASSERT_EQ(kResultOk, p->notify(hostValue(kOffset, 0.625)));
        c.after(p.p);
        const std::vector<double> values = stateValues(p.p);
        EXPECT_NEAR(c.offset, values[kOffset], 1e-9);
        // The other parameters keep their own values.
        EXPECT_EQ(0.0, values[kBypass]);
        EXPECT_NEAR(1.0, values[kGain], 1e-9);
    }
}

// Out-of-range values are limited to 0 … 1; messages that are not usable change nothing.
TEST(HostValue, UnusableMessagesChangeNothing) {
    ProcessorHandle p;
    start(p.p);
    ASSERT_EQ(kResultOk, p->notify(hostValue(kGain, 7.0)));
    EXPECT_EQ(1.0, stateValues(p.p)[kGain]);
    ASSERT_EQ(kResultOk, p->notify(hostValue(kGain, -7.0)));
    EXPECT_EQ(0.0, stateValues(p.p)[kGain]);

    const std::vector<double> before = stateValues(p.p);
    IPtr<IMessage> other = owned(new HostMessage);
    other->setMessageID("Another");
    IPtr<IMessage> noAttributes = owned(new HostMessage);
    noAttributes->setMessageID(messages::host_value_message);
    IPtr<IMessage> noValue = owned(new HostMessage);
    noValue->setMessageID(messages::host_value_message);
    noValue->getAttributes()->setInt(messages::parameter_attribute, kOffset);
    IPtr<IMessage> negativeId = owned(new HostMessage);
    negativeId->setMessageID(messages::host_value_message);
    negativeId->getAttributes()->setInt(messages::parameter_attribute, -1);
    negativeId->getAttributes()->setFloat(messages::value_attribute, 0.5);
    const IPtr<IMessage> idOutOfRange = hostValue(4, 0.5);
    const IPtr<IMessage> notANumber = hostValue(kOffset, std::numeric_limits<double>::quiet_NaN());
    const struct {
        const char* what;
        IMessage* message;
        tresult result;
    } cases[] = {
        {"none", nullptr, kInvalidArgument},
        {"another message", other, kResultFalse},
        {"no attributes", noAttributes, kResultFalse},
        {"no value", noValue, kResultFalse},
        {"a negative ID", negativeId, kResultFalse},
        {"an ID out of range", idOutOfRange, kInvalidArgument},
        {"not a number", notANumber, kInvalidArgument},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, p->notify(c.message)) << c.what;
        EXPECT_EQ(before, stateValues(p.p)) << c.what;
    }
}
