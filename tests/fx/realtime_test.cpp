// Proves that processing a frame through the effect allocates nothing: every global
// allocation function is replaced by one that counts.
#include "fx/channels.h"
#include "fx/describe.h"

#include "allocation_counter.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Realtime, AStereoFrameThroughTheEffectAllocatesNothing) {
    fxparams::nothing defaults;
    fxops::state_count counter(2, true, 48000);
    describe(defaults, counter);
    std::vector<double> state(counter.total, 0.0);
    const std::vector<double> plain{0.0, 0.004, -0.0005, -0.5};

    // The counter itself must see allocations, or the test proves nothing.
    const long before_probe = tovrin::testing::allocation_count();
    ::operator delete(::operator new(16));
    ASSERT_EQ(before_probe + 1, tovrin::testing::allocation_count());

    double sum = 0.0;
    const long before = tovrin::testing::allocation_count();
    for (int frame = 0; frame < 4800; ++frame) {
        fxparams::param_vals values(plain.data());
        fxops::stereo s(frame % 7 == 0 ? 1.0 : 0.0, 0.25, 48000, state.data());
        describe(values, s);
        sum += s.values[0] + s.values[1];
    }
    EXPECT_EQ(before, tovrin::testing::allocation_count());
    EXPECT_NE(0.0, sum);
}
