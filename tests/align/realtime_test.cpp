// Proves that the engine allocates only while configured: pushing blocks of the reference and of
// the tracks (whole and shortened blocks, on two workers), segment breaks and results, found or
// not, allocate nothing. Every global allocation function is replaced by one that counts.
#include "align/measurement.h"

#include "align_signals.h"
#include "allocation_counter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tovrin_align;
using namespace tovrin::testing;

TEST(Realtime, PushingAndMeasuringAllocateNothing) {
    const std::vector<double> sound = speech_like(48000, 150000, 5);
    const std::vector<double> reference(sound.begin() + 10000, sound.begin() + 140000);
    const std::vector<double> track(sound.begin() + 9800, sound.begin() + 139800);
    const std::vector<double> unrelated = white_noise(130000, 6);
    const std::vector<double> lead(4800, 0.0);

    Measurement m;
    MeasurementSetup setup;
    setup.tracks = 3;
    setup.workers = 2;
    std::int64_t progress = 0;
    setup.progress = [&progress](std::int64_t frames) { progress = frames; };
    ASSERT_EQ(m.configure(setup), SetupResult::ok);
    m.limit_track(1, 50000); // summed against a shortened block once

    // The counter itself must see allocations, or the test proves nothing.
    const long before_probe = tovrin::testing::allocation_count();
    ::operator delete(::operator new(16));
    ASSERT_EQ(before_probe + 1, tovrin::testing::allocation_count());

    const long before = tovrin::testing::allocation_count();
    // Two segments pushed by hand in blocks, as the tool does, each track on its own worker.
    Result results[3];
    for (int segment = 0; segment < 2; ++segment) {
        for (std::size_t t = 0; t < 3; ++t)
            m.add_track(t, t % 2, lead.data(), 4800);
        for (size_t at = 0; at < reference.size(); at += 5000) {
            const std::int64_t n = std::min<std::int64_t>(5000, reference.size() - at);
            m.add_reference(reference.data() + at, n);
            m.add_track(0, 0, track.data() + at, n);
            m.add_track(1, 1, track.data() + at, n);
            m.add_track(2, 0, unrelated.data() + at, n);
        }
        m.end_segment();
        for (std::size_t t = 0; t < 3; ++t)
            results[t] = m.result(t);
    }
    EXPECT_EQ(before, tovrin::testing::allocation_count());
    EXPECT_EQ(progress, 2 * static_cast<std::int64_t>(reference.size()));
    EXPECT_EQ(results[0].verdict, Verdict::clear);
    EXPECT_EQ(results[0].lag, 200);
    EXPECT_EQ(results[1].lag, 200);
    EXPECT_EQ(results[2].verdict, Verdict::none);
}
