// The engine through its push interface: the answer does not depend on how the frames are
// chunked or which side is pushed first, segments are kept apart and each counts, a result is
// there early, limits and progress work, and bad calls get codes instead of harm.
#include "align/measurement.h"

#include "align_push.h"
#include "align_signals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace tovrin_align;
using namespace tovrin::testing;

namespace {

constexpr double kRate = 48000.0;

// `frames` frames of `sound` from `start`, `lag` frames late, times gain.
std::vector<double> late(const std::vector<double>& sound, size_t start, size_t frames, int lag,
                         double gain = 1.0) {
    std::vector<double> out(frames);
    for (size_t n = 0; n < frames; ++n)
        out[n] = gain * sound[start + n - static_cast<size_t>(static_cast<long>(lag))];
    return out;
}

MeasurementSetup setup_for(double rate, std::size_t tracks = 1) {
    MeasurementSetup setup;
    setup.sample_rate = rate;
    setup.max_lag = static_cast<int>(0.1 * rate);
    setup.tracks = tracks;
    return setup;
}

} // namespace

// Speech, one track inverted and late, one early, one beyond Tovrin's reach, one unrelated:
// every way of chunking gives the same numbers, and they are the right ones.
TEST(Measurement, ChunkingAndOrderDoNotChangeTheAnswer) {
    const std::vector<double> voice = speech_like(kRate, 80000, 3);
    const std::vector<double> reference = late(voice, 5000, 70000, 0);
    std::vector<std::vector<double>> tracks = {
        late(voice, 5000, 70000, 143, -0.5), late(voice, 5000, 70000, -300),
        late(voice, 5000, 70000, 1440), white_noise(70000, 9)};
    tracks[1][1000] = std::numeric_limits<double>::quiet_NaN(); // a damaged sample: silence
    const struct {
        int lag;
        bool inverted;
        Verdict verdict;
    } expected[] = {{143, true, Verdict::clear},
                    {-300, false, Verdict::clear},
                    {1440, false, Verdict::beyond},
                    {0, false, Verdict::none}};
    std::vector<Result> first;
    // Odd chunks, whole blocks, everything at once (each side holds back in turn).
    const std::int64_t block = 23168; // at 48 kHz with a 100 ms search
    for (const std::int64_t chunk : {std::int64_t{997}, block, std::int64_t{1} << 40}) {
        SCOPED_TRACE(chunk);
        Measurement m;
        ASSERT_EQ(m.configure(setup_for(kRate, tracks.size())), SetupResult::ok);
        ASSERT_TRUE(push_segment(m, reference, tracks, chunk));
        for (size_t t = 0; t < tracks.size(); ++t) {
            SCOPED_TRACE(t);
            const Result r = m.result(t);
            EXPECT_EQ(r.verdict, expected[t].verdict) << r.ratio;
            if (r.verdict != Verdict::none) {
                EXPECT_EQ(r.lag, expected[t].lag);
                EXPECT_EQ(r.inverted, expected[t].inverted);
                EXPECT_NEAR(r.fine_lag, r.lag, 0.5);
            }
            if (first.size() < tracks.size()) {
                first.push_back(r);
            } else {
                EXPECT_EQ(r.lag, first[t].lag);
                EXPECT_EQ(r.ratio, first[t].ratio);
                EXPECT_EQ(r.fine_lag, first[t].fine_lag);
            }
        }
    }
}

// A loop played three times, each pass shorter than a block and from another place of the
// recording: every pass counts (the answer grows surer with each), nothing spans a break, and
// an answer is there after the first pass.
TEST(Measurement, SegmentsCountAndStayApart) {
    const std::vector<double> noise = white_noise(200000, 21);
    Measurement m;
    MeasurementSetup setup = setup_for(kRate);
    std::vector<std::int64_t> progress;
    setup.progress = [&progress](std::int64_t frames) { progress.push_back(frames); };
    ASSERT_EQ(m.configure(setup), SetupResult::ok);
    const size_t pass = 9000;
    for (const size_t start : {20000u, 90000u, 150000u}) {
        // Each pass buried in its own noise, so that more passes make a surer answer.
        std::vector<double> track = late(noise, start, pass, -200);
        const std::vector<double> hiss = white_noise(static_cast<std::int64_t>(pass), start);
        for (size_t n = 0; n < pass; ++n)
            track[n] += 7.0 * hiss[n];
        ASSERT_TRUE(push_segment(m, late(noise, start, pass, 0), {track}, 4096));
        const Result r = m.result(0);
        EXPECT_EQ(r.lag, -200) << start;
        EXPECT_NE(r.verdict, Verdict::none) << start;
        if (start == 20000u) {
            EXPECT_EQ(r.verdict, Verdict::weak) << r.ratio; // 2.9 here: one pass alone is unsure
        }
    }
    EXPECT_EQ(m.result(0).verdict, Verdict::clear) << m.result(0).ratio; // 5.6 from all three
    EXPECT_EQ(progress, (std::vector<std::int64_t>{9000, 18000, 27000}));
}

// A track whose recording ends halfway is measured against the reference's first half only:
// its second half, where the track's sound moved, does not count.
TEST(Measurement, LimitedTrackIsMeasuredUpToItsEnd) {
    const std::vector<double> noise = white_noise(120000, 8);
    const std::vector<double> reference = late(noise, 4000, 96000, 0);
    std::vector<double> track = late(noise, 4000, 96000, 100);
    const std::vector<double> moved = late(noise, 4000, 96000, -50);
    std::copy(moved.begin() + 48000, moved.end(), track.begin() + 48000);
    for (const bool limited : {false, true}) {
        Measurement m;
        ASSERT_EQ(m.configure(setup_for(kRate)), SetupResult::ok);
        if (limited)
            m.limit_track(0, 40000);
        ASSERT_TRUE(push_segment(m, reference, {track}, 5000));
        const Result r = m.result(0);
        if (limited) {
            EXPECT_EQ(r.verdict, Verdict::clear);
            EXPECT_EQ(r.lag, 100);
        } else {
            EXPECT_NE(r.verdict, Verdict::clear) << "two lags at once: " << r.lag;
        }
    }
}

TEST(Measurement, BadCallsGetCodesAndChangeNothing) {
    const struct {
        double rate;
        int max_lag;
        std::size_t tracks, workers;
        SetupResult expected;
    } rows[] = {
        {0.0, 100, 1, 1, SetupResult::bad_rate},
        {std::numeric_limits<double>::quiet_NaN(), 100, 1, 1, SetupResult::bad_rate},
        {1e9, 100, 1, 1, SetupResult::bad_rate},
        {48000, 0, 1, 1, SetupResult::bad_max_lag},
        {48000, 96001, 1, 1, SetupResult::bad_max_lag},
        {48000, 100, 0, 1, SetupResult::bad_count},
        {48000, 100, 1, 0, SetupResult::bad_count},
    };
    Measurement m;
    const double samples[4] = {};
    for (const auto& row : rows) {
        MeasurementSetup setup;
        setup.sample_rate = row.rate;
        setup.max_lag = row.max_lag;
        setup.tracks = row.tracks;
        setup.workers = row.workers;
        EXPECT_EQ(m.configure(setup), row.expected) << row.rate << " " << row.max_lag;
        EXPECT_FALSE(m.configured());
        EXPECT_EQ(m.add_reference(samples, 4), 0);
        EXPECT_EQ(m.add_track(0, 0, samples, 4), 0);
        EXPECT_EQ(m.result(0).verdict, Verdict::error);
        m.end_segment();
    }
    ASSERT_EQ(m.configure(setup_for(kRate)), SetupResult::ok);
    MeasurementSetup bad;
    bad.sample_rate = 0.0;
    EXPECT_EQ(m.configure(bad), SetupResult::bad_rate);
    EXPECT_EQ(m.lead_frames(), 4800); // the first setup still holds
    EXPECT_EQ(m.add_track(1, 0, samples, 4), 0);
    EXPECT_EQ(m.add_track(0, 1, samples, 4), 0);
    EXPECT_EQ(m.add_track(0, 0, nullptr, 4), 0);
    EXPECT_EQ(m.add_reference(samples, -1), 0);
    EXPECT_EQ(m.result(1).verdict, Verdict::error);
    EXPECT_EQ(m.result(0).verdict, Verdict::none); // nothing with energy yet
}
