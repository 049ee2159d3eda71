// Multi-mic recordings of a simulated room: close mics against overheads, a bass DI against an
// amp that inverts, a room mic beyond reach, at 44.1 to 192 kHz, as short excerpts and longer
// takes. The truth of each row is found without the engine (the loudest aligned sum in a fixed
// band, by brute force); the answer must lie within a frame of it and lose at most 0.5 dB
// against it, and its word must be the one an engineer would give.
//
// Disabled: the engine does not answer these rows right yet (it takes the strongest weighted
// peak, decides the polarity over the full band and counts reflections as rivals), and the
// drum rows' truth is not yet sharp: at the material's levels the best sum in the band stands
// less than 1 dB above sums at unrelated lags. Run with --gtest_also_run_disabled_tests to
// print the table of truth, answer and word.
#include "align/measurement.h"

#include "align_push.h"
#include "room_simulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace tovrin_align;
using namespace tovrin::testing;

namespace {

// The band an engineer listens to when lining up: the body of most instruments, above the
// sub-bass that high-passes turn and below the top that small lags smear.
constexpr double kBandLow = 100.0, kBandHigh = 4000.0;

enum class Take { kick_vs_overheads, snare_vs_overheads, bass_amp_inverted, room_vs_overheads };

struct Row {
    const char* name;
    Take take;
    double rate;
    double seconds;
    Verdict expected;
};

struct Recorded {
    std::vector<double> reference, track;
};

Recorded record(const Row& row, std::uint32_t seed) {
    const std::int64_t frames = static_cast<std::int64_t>(row.seconds * row.rate);
    Recorded out;
    if (row.take == Take::bass_amp_inverted) {
        bass_pair(row.rate, frames, seed, 4.0, true, out.reference, out.track);
        return out;
    }
    const DrumKit kit = drum_kit(row.rate, frames, seed, 0.5, 6.0);
    out.reference = kit.overhead_left;
    out.track = row.take == Take::kick_vs_overheads    ? kit.kick
                : row.take == Take::snare_vs_overheads ? kit.snare
                                                       : kit.room;
    return out;
}

// The verdicts' words, in the order of the enumeration.
const char* const kWords[] = {"clear", "weak", "none", "beyond", "error"};

const Row kRows[] = {
    {"kick vs overheads 44.1k 4 s", Take::kick_vs_overheads, 44100, 4, Verdict::clear},
    {"kick vs overheads 48k 10 s", Take::kick_vs_overheads, 48000, 10, Verdict::clear},
    {"kick vs overheads 96k 4 s", Take::kick_vs_overheads, 96000, 4, Verdict::clear},
    {"snare vs overheads 44.1k 10 s", Take::snare_vs_overheads, 44100, 10, Verdict::clear},
    {"snare vs overheads 48k 4 s", Take::snare_vs_overheads, 48000, 4, Verdict::clear},
    {"snare vs overheads 96k 4 s", Take::snare_vs_overheads, 96000, 4, Verdict::clear},
    {"bass DI vs inverting amp 44.1k 4 s", Take::bass_amp_inverted, 44100, 4, Verdict::clear},
    {"bass DI vs inverting amp 48k 10 s", Take::bass_amp_inverted, 48000, 10, Verdict::clear},
    {"bass DI vs inverting amp 96k 4 s", Take::bass_amp_inverted, 96000, 4, Verdict::clear},
    {"room pair 30 ms 44.1k 4 s", Take::room_vs_overheads, 44100, 4, Verdict::beyond},
    {"room pair 30 ms 48k 4 s", Take::room_vs_overheads, 48000, 4, Verdict::beyond},
    {"room pair 30 ms 96k 4 s", Take::room_vs_overheads, 96000, 4, Verdict::beyond},
    {"room pair 30 ms 192k 4 s", Take::room_vs_overheads, 192000, 4, Verdict::beyond},
};

} // namespace

TEST(RoomRecordings, DISABLED_AnswerIsTheLoudestSumInTheBand) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const Recorded take = record(row, 7u);
        const int reach = static_cast<int>(0.1 * row.rate);
        const BandSum truth =
            band_sum(take.reference, take.track, row.rate, kBandLow, kBandHigh, reach);
        MeasurementSetup setup;
        setup.sample_rate = row.rate;
        setup.max_lag = reach;
        Measurement m;
        ASSERT_EQ(m.configure(setup), SetupResult::ok);
        ASSERT_TRUE(push_segment(m, take.reference, {take.track}, 8192));
        const Result r = m.result(0);
        const double loss = truth.loss_db(r.lag, r.inverted);
        std::printf("%-36s truth %+6.2f ms %-8s | answer %+6.2f ms %-8s (%4.1f dB) %-6s %5.1f  "
                    "loss %.2f dB\n",
                    row.name, truth.best_lag * 1000.0 / row.rate,
                    truth.best_inverted ? "inverted" : "same", r.lag * 1000.0 / row.rate,
                    r.inverted ? "inverted" : "same", r.polarity_margin_db,
                    kWords[static_cast<int>(r.verdict)], r.ratio, loss);
        EXPECT_EQ(r.verdict, row.expected) << r.ratio;
        EXPECT_LE(std::abs(r.lag - truth.best_lag), 1) << r.lag << " against " << truth.best_lag;
        EXPECT_LE(loss, 0.5);
        EXPECT_EQ(r.inverted, truth.best_inverted);
    }
}

// A track whose sub-bass holds most of its energy and went through a high-pass that turns it
// half round: the full band favours the sign that thins out the body; the band that decides
// keeps the sign of everything above it, clearly.
TEST(RoomRecordings, PolarityIsDecidedAboveTheTurnedSubBass) {
    const double rate = 48000;
    const std::int64_t frames = 3 * 48000;
    const int lag = 96;
    for (const bool invert : {true, false}) {
        SCOPED_TRACE(invert);
        std::vector<double> body = white_noise(frames + lag, 11);
        causal_high_pass(body, 150.0, rate);
        causal_low_pass(body, 3000.0, rate);
        const double body_gain = 0.1 / std::sqrt(power(body));
        std::vector<double> di(static_cast<size_t>(frames + lag));
        for (size_t n = 0; n < di.size(); ++n)
            di[n] = 0.3 * std::sin(2.0 * kPi * 30.0 * static_cast<double>(n) / rate) +
                    body_gain * body[n];
        std::vector<double> amp(di);
        causal_high_pass(amp, 45.0, rate);
        const std::vector<double> reference(di.begin() + lag, di.end());
        std::vector<double> track(amp.begin(), amp.end() - lag);
        for (double& v : track)
            v *= invert ? -1.0 : 1.0;
        const BandSum truth = band_sum(reference, track, rate, kBandLow, kBandHigh, 4800);
        ASSERT_EQ(truth.best_inverted, invert);
        // The full band would pick the other sign.
        const BandSum full = band_sum(reference, track, rate, 0.0, rate / 2, 4800);
        ASSERT_GT(full.loss_db(truth.best_lag, invert), 1.0);
        MeasurementSetup setup;
        setup.max_lag = 4800;
        Measurement m;
        ASSERT_EQ(m.configure(setup), SetupResult::ok);
        ASSERT_TRUE(push_segment(m, reference, {track}, 8192));
        const Result r = m.result(0);
        EXPECT_LE(std::abs(r.lag - truth.best_lag), 1) << r.lag;
        EXPECT_EQ(r.inverted, invert);
        EXPECT_GT(r.polarity_margin_db, 3.0);
        EXPECT_EQ(r.verdict, Verdict::clear) << r.ratio;
    }
}
