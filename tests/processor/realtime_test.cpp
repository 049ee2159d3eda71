// Proves that process allocates and frees nothing, in both sample sizes, in and out of
// cross-fades and with parameter changes: the global allocation functions are replaced by
// counting ones.
#include "allocation_counter.h"
#include "processor_fixture.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace tovrin;
using namespace tovrin::testing;

TEST(Realtime, ProcessNeitherAllocatesNorFrees) {
    ProcessorHandle p;
    start(p.p);
    ::operator delete(::operator new(8));
    ASSERT_GT(tovrin::testing::allocation_count(), 0) << "the counter must see allocations";

    // Everything the blocks need is built before counting starts.
    std::vector<StereoBlock<float>> blocks32(12, StereoBlock<float>(512));
    std::vector<StereoBlock<double>> blocks64(12, StereoBlock<double>(512));
    std::vector<FakeChanges> changes(24);
    for (int i = 0; i < 24; ++i) {
        changes[i].set(kOffset, i / 24.0).add(kGain, {{0, 0.2}, {300, 0.9}});
        if (i % 5 == 0) {
            changes[i].set(kBypass, (i / 5) % 2);
        }
    }
    std::vector<ProcessData> data;
    for (int i = 0; i < 12; ++i) {
        std::fill(blocks32[i].in[0].begin(), blocks32[i].in[0].end(), 0.25f);
        std::fill(blocks64[i].in[1].begin(), blocks64[i].in[1].end(), -0.25);
        data.push_back(blocks32[i].data(i % 3 == 0 ? &changes[i] : nullptr));
        data.push_back(blocks64[i].data(i % 4 == 0 ? &changes[12 + i] : nullptr, i % 2 == 0));
    }

    const long allocated_before = tovrin::testing::allocation_count();
    const long freed_before = tovrin::testing::free_count();
    for (auto& d : data) {
        ASSERT_EQ(kResultOk, p->process(d));
    }
    EXPECT_EQ(allocated_before, tovrin::testing::allocation_count());
    EXPECT_EQ(freed_before, tovrin::testing::free_count());
}
