// Proves that processing a frame through the effect allocates nothing: every global
// allocation function is replaced by one that counts.
#include "fx/channels.h"
#include "fx/describe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(Realtime, AStereoFrameThroughTheEffectAllocatesNothing) {
    fxparams::nothing defaults;
    fxops::state_count counter(2, true, 48000);
    describe(defaults, counter);
    std::vector<double> state(counter.total, 0.0);
    const std::vector<double> plain{0.0, 0.004, -0.0005, -0.5};

    // The counter itself must see allocations, or the test proves nothing.
    const long before_probe = allocations;
    ::operator delete(::operator new(16));
    ASSERT_EQ(before_probe + 1, allocations.load());

    double sum = 0.0;
    const long before = allocations;
    for (int frame = 0; frame < 4800; ++frame) {
        fxparams::param_vals values(plain.data());
        fxops::stereo s(frame % 7 == 0 ? 1.0 : 0.0, 0.25, 48000, state.data());
        describe(values, s);
        sum += s.values[0] + s.values[1];
    }
    EXPECT_EQ(before, allocations.load());
    EXPECT_NE(0.0, sum);
}
