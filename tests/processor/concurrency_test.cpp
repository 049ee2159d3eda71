// State calls and messages on the main thread while the audio thread processes: run under ThreadSanitizer
// in the test command, this must be free of data races.
#include "processor_fixture.h"

#include "processor/message_protocol.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <atomic>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace tovrin;
using namespace tovrin::testing;

TEST(Concurrency, StateCallsDuringProcessing) {
    ProcessorHandle p;
    start(p.p);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        StereoBlock<float> block(256);
        FakeChanges changes;
        changes.set(kOffset, 0.7).set(kBypass, 0.0);
        for (int i = 0; i < 400; ++i) {
            auto data = block.data(i % 10 == 0 ? &changes : nullptr);
            EXPECT_EQ(kResultOk, p->process(data));
        }
        done = true;
    });
    int rounds = 0;
    while (!done || rounds < 50) {
        // A value the controller passes on, as a host's message.
        IPtr<IMessage> message = owned(new HostMessage);
        ASSERT_TRUE(messages::write_host_value(message, {kGain, 0.25}));
        EXPECT_EQ(kResultOk, p->notify(message));
        auto* s = new MemoryStream;
        EXPECT_EQ(kResultOk, p->getState(s));
        s->seek(0, IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(kResultOk, p->setState(s));
        s->release();
        ++rounds;
    }
    audio.join();
}
