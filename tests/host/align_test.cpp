// The measurement on synthetic recordings: the integer lag is exact and the polarity right
// wherever the sound allows, in both directions, through attenuation, low-passing, inversion,
// a room and added noise, at 44.1, 48 and 96 kHz, mono and stereo; the confidence drops to
// weak or none where the common sound is buried or absent; bad input gets one clear line.
#include "align.h"
#include "align_signals.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace {

// Selects the generator in sound(): noise reads white_noise and speech reads speech_like, which
// also takes the sample rate.
enum class Sound { noise, speech };
// With clear and weak, measure_alignment must succeed with that confidence. With none, it must
// fail with Confidence::none and an error that begins with "no common sound found".
enum class Expect { clear, weak, none };

// An snr_db equal to this value makes make_pair add no noise at all: the level is set to 0 instead
// of being computed from the decibels.
constexpr double kNoNoise = std::numeric_limits<double>::infinity();

struct Case {
    const char* name;
    Sound sound;
    double rate;
    int channels;
    int lag;            // frames the track is late (negative: early)
    // A gain of 0 leaves only the added noise in the track, which is how the unrelated rows build
    // a track with nothing in common with the reference.
    double gain;        // the track's level; negative inverts it
    double low_pass_hz; // 0: none
    // The noise level is derived from the power of the sound before the gain is applied. A row
    // with gain 0.5 at 0 dB therefore has a track whose sound lies below its noise.
    double snr_db;      // the track's sound over added noise
    bool room;
    Expect expect; // clear and weak: with the exact lag and the right polarity
};

// Both generators receive the same frame count and seed, so a case's channel seed fixes its sound
// whichever kind is chosen.
std::vector<double> sound(Sound kind, double rate, std::int64_t frames, std::uint32_t seed) {
    return kind == Sound::noise ? white_noise(frames, seed) : speech_like(rate, frames, seed);
}

struct Pair {
    std::unique_ptr<MemoryReader> reference, track;
};

// Reference frame n is base[margin + n] and track frame n is base[margin + n - lag], which is
// reference frame n - lag. With lag 37, track frame 0 reads base[1963], so the track is 37 frames
// late. The 2000-frame margin on each side keeps these indices inside base for any lag up to
// ±2000; the largest in kCases is 1056.
Pair make_pair(const Case& c, double seconds = 1.0) {
    const std::int64_t frames = static_cast<std::int64_t>(c.rate * seconds);
    const std::int64_t margin = 2000;
    std::vector<double> reference(static_cast<size_t>(frames * c.channels));
    std::vector<double> track(reference.size());
    for (int channel = 0; channel < c.channels; ++channel) {
        // Channel 0 gets seed 17 and channel 1 gets seed 48, so the two channels of a stereo case
        // hold different sound.
        const std::uint32_t seed = 17u + 31u * static_cast<std::uint32_t>(channel);
        const std::vector<double> base = sound(c.sound, c.rate, frames + 2 * margin, seed);
        std::vector<double> shifted(static_cast<size_t>(frames));
        for (std::int64_t n = 0; n < frames; ++n) {
            reference[static_cast<size_t>(n * c.channels + channel)] =
                base[static_cast<size_t>(margin + n)];
            shifted[static_cast<size_t>(n)] = base[static_cast<size_t>(margin + n - c.lag)];
        }
        // Only the track goes through the room and the low-pass, after the shift; the reference
        // stays the plain slice of base.
        if (c.room)
            shifted = reverberate(shifted, c.rate, 0.08, 1.0, seed + 5u);
        if (c.low_pass_hz > 0.0)
            low_pass(shifted, c.low_pass_hz, c.rate);
        // The target noise power is power(shifted) / 10^(snr/10). At -20 dB, for example, that is
        // 100 times the sound's power.
        const double noise_level =
            c.snr_db == kNoNoise
                ? 0.0
                : std::sqrt(3.0 * power(shifted) / std::pow(10.0, c.snr_db / 10.0));
        // Each channel's noise uses its own seed, offset from the sound's seed by 99, and a fresh
        // Noise is made per channel.
        Noise noise(seed + 99u);
        for (std::int64_t n = 0; n < frames; ++n)
            track[static_cast<size_t>(n * c.channels + channel)] =
                c.gain * shifted[static_cast<size_t>(n)] + noise_level * noise.next();
    }
    return {std::make_unique<MemoryReader>(c.rate, c.channels, std::move(reference)),
            std::make_unique<MemoryReader>(c.rate, c.channels, std::move(track))};
}

const Case kCases[] = {
    // name                        sound          rate    ch  lag   gain  lp    snr      room expect
    {"noise 48k late", Sound::noise, 48000, 1, 37, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 48k early", Sound::noise, 48000, 1, -37, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 48k in time", Sound::noise, 48000, 1, 0, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 48k +520", Sound::noise, 48000, 2, 520, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 48k -520", Sound::noise, 48000, 2, -520, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 44.1k +485", Sound::noise, 44100, 1, 485, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 44.1k -485 stereo", Sound::noise, 44100, 2, -485, 1.0, 0, kNoNoise, false,
     Expect::clear},
    {"noise 96k +520", Sound::noise, 96000, 1, 520, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 96k -520 stereo", Sound::noise, 96000, 2, -520, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise 96k +1056", Sound::noise, 96000, 1, 1056, 1.0, 0, kNoNoise, false, Expect::clear},
    {"noise attenuated", Sound::noise, 48000, 1, -211, 0.01, 0, kNoNoise, false, Expect::clear},
    {"noise inverted", Sound::noise, 44100, 2, 129, -1.0, 0, kNoNoise, false, Expect::clear},
    {"noise low-passed 1 kHz", Sound::noise, 48000, 1, -300, 1.0, 1000, kNoNoise, false,
     Expect::clear},
    {"noise 0 dB", Sound::noise, 48000, 1, 77, 0.5, 0, 0.0, false, Expect::clear},
    {"noise -10 dB inverted", Sound::noise, 96000, 2, -77, -0.5, 0, -10.0, false, Expect::clear},
    {"noise in a room", Sound::noise, 48000, 1, 250, 1.0, 0, kNoNoise, true, Expect::clear},
    {"noise -30 dB", Sound::noise, 48000, 1, 77, 1.0, 0, -30.0, false, Expect::none},
    {"speech 48k late", Sound::speech, 48000, 1, 143, 1.0, 0, kNoNoise, false, Expect::clear},
    {"speech 48k -520 stereo", Sound::speech, 48000, 2, -520, 1.0, 0, kNoNoise, false,
     Expect::clear},
    {"speech 44.1k +485", Sound::speech, 44100, 1, 485, 1.0, 0, kNoNoise, false, Expect::clear},
    {"speech 96k +520 inverted", Sound::speech, 96000, 2, 520, -1.0, 0, kNoNoise, false,
     Expect::clear},
    {"speech low-passed 2 kHz", Sound::speech, 44100, 1, -64, 0.3, 2000, kNoNoise, false,
     Expect::clear},
    {"speech 10 dB", Sound::speech, 48000, 2, -3, 1.0, 0, 10.0, false, Expect::clear},
    {"speech in a room, inverted", Sound::speech, 48000, 1, -402, -1.0, 0, kNoNoise, true,
     Expect::clear},
    {"noise -20 dB", Sound::noise, 48000, 1, 77, 1.0, 0, -20.0, false, Expect::clear},
    {"noise -25 dB", Sound::noise, 48000, 1, 77, 1.0, 0, -25.0, false, Expect::weak},
    {"unrelated noise", Sound::noise, 48000, 1, 0, 0.0, 0, 0.0, false, Expect::none},
    {"unrelated noise 96k", Sound::noise, 96000, 2, 0, 0.0, 0, 0.0, false, Expect::none},
    {"unrelated speech", Sound::speech, 44100, 1, 0, 0.0, 0, 0.0, false, Expect::none},
    {"speech -20 dB", Sound::speech, 48000, 1, 90, 1.0, 0, -20.0, false, Expect::weak},
    {"speech -30 dB", Sound::speech, 48000, 1, 90, 1.0, 0, -30.0, false, Expect::none},
};

// Each case is measured over one second, the default length in make_pair, with default
// AlignOptions.
TEST(MeasureAlignment, SyntheticCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Pair pair = make_pair(c);
        Alignment result;
        std::string error;
        const bool ok = measure_alignment(*pair.reference, *pair.track, {}, result, error);
        // A none case checks the failure and skips the lag and polarity checks. The rfind call at
        // position 0 only matches the message as a prefix. The ratio is printed to help diagnose a
        // confidence that differs.
        if (c.expect == Expect::none) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(result.confidence, Confidence::none) << result.ratio;
            EXPECT_EQ(error.rfind("no common sound found", 0), 0u) << error;
            continue;
        }
        // Because ASSERT_TRUE returns from the whole test function, the first case that fails to
        // measure stops every later case in the loop.
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(result.lag, c.lag);
        // Every row with gain 0 expects none, so this comparison only meets gains of ±0.3 or more.
        EXPECT_EQ(result.inverted, c.gain < 0.0);
        EXPECT_NEAR(result.fine_lag, c.lag, 0.5);
        EXPECT_EQ(result.confidence,
                  c.expect == Expect::clear ? Confidence::clear : Confidence::weak)
            << result.ratio;
    }
}

} // namespace

namespace {

// Wraps samples as a one-channel reader, so every sample is one frame.
std::unique_ptr<MemoryReader> mono(double rate, std::vector<double> samples) {
    return std::make_unique<MemoryReader>(rate, 1, std::move(samples));
}

// The sound of `base` from frame `start` for `frames` frames, `lag` frames late.
std::vector<double> late(const std::vector<double>& base, std::int64_t start, std::int64_t frames,
                         int lag) {
    // Requires start - lag >= 0 and start - lag + frames <= base.size(). With start 2000 and 48000
    // frames of a 60000-sample base, any lag from -10000 to 2000 fits.
    return std::vector<double>(base.begin() + start - lag, base.begin() + start - lag + frames);
}

} // namespace

// Every row must fail with an error that contains the row's fragment and has no line break.
TEST(MeasureAlignment, BadInputGetsOneClearLine) {
    const std::vector<double> base = white_noise(60000, 5);
    // clip(lag) is one second at 48 kHz, taken from base frame 2000 and shifted by lag.
    const auto clip = [&](int lag) { return late(base, 2000, 48000, lag); };
    const std::vector<double> silence(48000, 0.0);
    AlignOptions beyond_end;
    beyond_end.to = 1.5;
    AlignOptions late_start;
    // The files last exactly 1.0 s, so this range begins at their end.
    late_start.from = 1.0;
    AlignOptions far_end;
    // The error prints this value as "1e+300".
    far_end.to = 1e300;
    AlignOptions second_channel;
    // The files are mono, and the message counts channels from 1.
    second_channel.channel = 2;
    // The reach is a time, not a frame count. 700 frames at 48 kHz is 14.6 ms, and -529 frames is
    // 11.02 ms, reported as 11.0 ms and still refused. 520 frames passes at 48 and 96 kHz in
    // kCases but is 11.8 ms at 44.1 kHz.
    struct Row {
        const char* name;
        std::unique_ptr<MemoryReader> reference, track;
        AlignOptions options;
        const char* error;
    } rows[] = {
        {"rates",
         mono(48000, clip(0)),
         mono(44100, clip(0)),
         {},
         "REFERENCE is at 48000 Hz and TRACK at 44100 Hz"},
        {"absurd rate",
         mono(1e9, clip(0)),
         mono(1e9, clip(0)),
         {},
         "REFERENCE has a sample rate of 1000000000 Hz; align works from 8000 to 768000 Hz"},
        {"silent reference",
         mono(48000, silence),
         mono(48000, clip(0)),
         {},
         "no common sound found"},
        {"silent track", mono(48000, clip(0)), mono(48000, silence), {}, "no common sound found"},
        {"empty files", mono(48000, {}), mono(48000, {}), {}, "lies outside the files"},
        {"range past the end", mono(48000, clip(0)), mono(48000, clip(0)), beyond_end,
         "the range 0 s to 1.5 s lies outside the files (REFERENCE 1.000 s, TRACK 1.000 s)"},
        {"range starting at the end", mono(48000, clip(0)), mono(48000, clip(0)), late_start,
         "lies outside the files"},
        {"range far past the end", mono(48000, clip(0)), mono(48000, clip(0)), far_end,
         "the range 0 s to 1e+300 s lies outside"},
        {"missing channel", mono(48000, clip(0)), mono(48000, clip(0)), second_channel,
         "REFERENCE has no channel 2 (it has 1)"},
        {"late beyond reach",
         mono(48000, clip(0)),
         mono(48000, clip(700)),
         {},
         "TRACK is 14.6 ms late: beyond Tovrin's ±11 ms"},
        {"early beyond reach",
         mono(48000, clip(0)),
         mono(48000, clip(-529)),
         {},
         "TRACK is 11.0 ms early: beyond Tovrin's ±11 ms"},
        {"520 frames at 44.1 kHz",
         mono(44100, clip(0)),
         mono(44100, clip(520)),
         {},
         "TRACK is 11.8 ms late: beyond Tovrin's ±11 ms"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        Alignment result;
        std::string error;
        EXPECT_FALSE(measure_alignment(*row.reference, *row.track, row.options, result, error));
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A stereo pair whose second channels hold the shifted sound and whose first channels hold
// unrelated noise; the track's sound moves from 100 frames late to 50 frames early halfway.
TEST(MeasureAlignment, ChannelAndRangeChooseWhatIsMeasured) {
    // Two seconds at 48 kHz, so frames / 2 splits at 1.0 s.
    const std::int64_t frames = 96000;
    // The 4000 extra frames keep base[2000 + n - lag] in range for the lags 100 and -50.
    const std::vector<double> base = white_noise(frames + 4000, 8);
    const std::vector<double> unrelated_a = white_noise(frames, 9);
    const std::vector<double> unrelated_b = white_noise(frames, 10);
    // The first channel holds unrelated noise, a for the reference and b for the track; the second
    // channel holds the shared sound from base. Only the spliced track is shifted: 100 frames late
    // before 1.0 s and 50 frames early after it.
    const auto make = [&](bool spliced) {
        std::vector<double> interleaved;
        for (std::int64_t n = 0; n < frames; ++n) {
            const int lag = !spliced ? 0 : n < frames / 2 ? 100 : -50;
            interleaved.push_back((spliced ? unrelated_b : unrelated_a)[static_cast<size_t>(n)]);
            interleaved.push_back(base[static_cast<size_t>(2000 + n - lag)]);
        }
        return std::make_unique<MemoryReader>(48000, 2, std::move(interleaved));
    };
    // Ranges ending at 0.9 s or starting at 1.1 s each stay on one side of the splice. Channel 1
    // holds only the unrelated noise, so nothing is found; channel 0 finds the same lags as
    // channel 2.
    struct Row {
        int channel;
        double from;
        std::optional<double> to;
        bool found;
        std::int64_t lag;
    } rows[] = {
        {2, 0.0, 0.9, true, 100}, {2, 1.1, std::nullopt, true, -50}, {0, 0.0, 0.9, true, 100},
        {0, 1.1, 2.0, true, -50}, {1, 0.0, std::nullopt, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("channel " + std::to_string(row.channel) + " from " +
                     std::to_string(row.from));
        // A fresh pair is made per row because a MemoryReader's read position only advances.
        auto reference = make(false);
        auto track = make(true);
        AlignOptions options;
        options.channel = row.channel;
        options.from = row.from;
        options.to = row.to;
        Alignment result;
        std::string error;
        EXPECT_EQ(measure_alignment(*reference, *track, options, result, error), row.found)
            << error;
        if (row.found) {
            EXPECT_EQ(result.lag, row.lag);
        }
    }
}

// Half a frame late, band-limited: the integer lag is one of the two neighbours and the
// sub-sample estimate lies between them.
TEST(MeasureAlignment, SubSampleEstimateFallsBetweenFrames) {
    // Low-passing base in place before the averaging keeps the track band-limited, as the
    // sub-sample estimate requires.
    std::vector<double> base = white_noise(52000, 12);
    low_pass(base, 6000.0, 48000);
    std::vector<double> half_late(48000);
    for (size_t n = 0; n < half_late.size(); ++n) // the mean of two neighbours: 10.5 frames
        half_late[n] = 0.5 * (base[2000 + n - 10] + base[2000 + n - 11]);
    // The reference is base from frame 2000, not shifted, so the expected lag is the track's 10.5
    // frames.
    auto reference = mono(48000, late(base, 2000, 48000, 0));
    auto track = mono(48000, half_late);
    Alignment result;
    std::string error;
    ASSERT_TRUE(measure_alignment(*reference, *track, {}, result, error)) << error;
    // Either neighbouring integer lag is accepted; only fine_lag must land near 10.5.
    EXPECT_TRUE(result.lag == 10 || result.lag == 11) << result.lag;
    EXPECT_NEAR(result.fine_lag, 10.5, 0.1);
}

// A float file may hold damaged samples; they count as silence instead of spoiling the result.
TEST(MeasureAlignment, NonFiniteSamplesCountAsSilence) {
    const std::vector<double> base = white_noise(52000, 14);
    // A lag of -90 makes the track 90 frames early: it reads base from frame 2090.
    std::vector<double> track = late(base, 2000, 48000, -90);
    // One NaN and one infinity sit at frames 1000 and 30000 of the early track.
    track[1000] = std::numeric_limits<double>::quiet_NaN();
    track[30000] = std::numeric_limits<double>::infinity();
    auto reference = mono(48000, late(base, 2000, 48000, 0));
    auto damaged = mono(48000, track);
    Alignment result;
    std::string error;
    ASSERT_TRUE(measure_alignment(*reference, *damaged, {}, result, error)) << error;
    EXPECT_EQ(result.lag, -90);
}
