// End to end through the real plug-in: align measures a track against its reference, renders
// the track through Tovrin with the settings it found, and the rendered track lines up with
// the reference sample for sample, with the right polarity.
#include "align.h"
#include "align_signals.h"
#include "audio_fixture.h"
#include "tovrin_bundle.h"

#include <sstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace {

// A stereo recording of speech-like sound and its copy `lag` frames late, times gain; samples
// rounded to 32-bit float so that the files hold them exactly.
void write_pair(const TempFolder& folder, double rate, int lag, double gain) {
    const std::int64_t frames = static_cast<std::int64_t>(rate * 0.75);
    const std::int64_t margin = 2000;
    Audio reference{{rate, 2, SampleFormat::float32}, {}};
    Audio track = reference;
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<double> base =
            speech_like(rate, frames + 2 * margin, 3u + static_cast<std::uint32_t>(channel));
        for (std::int64_t n = 0; n < frames; ++n) {
            const auto at = [&](std::int64_t i) {
                return static_cast<double>(static_cast<float>(0.5 * base[static_cast<size_t>(i)]));
            };
            reference.samples.push_back(at(margin + n));
            track.samples.push_back(gain * at(margin + n - lag));
        }
    }
    // Interleave: the loops above wrote channel after channel.
    const auto interleave = [frames](std::vector<double>& planar) {
        std::vector<double> out(planar.size());
        for (std::int64_t n = 0; n < frames; ++n)
            for (int c = 0; c < 2; ++c)
                out[static_cast<size_t>(n * 2 + c)] = planar[static_cast<size_t>(c * frames + n)];
        planar = out;
    };
    interleave(reference.samples);
    interleave(track.samples);
    write_audio(folder.file("reference.wav"), reference);
    write_audio(folder.file("track.wav"), track);
}

} // namespace

TEST(AlignEndToEnd, RenderedTrackLinesUpWithTheReference) {
    const struct {
        double rate;
        int lag;
        double gain;
        const char* lag_line;
    } cases[] = {
        {48000, 301, -1.0, "lag: +301 samples (6.271 ms): TRACK is late"},
        {44100, -485, 1.0, "lag: -485 samples (-10.998 ms): TRACK is early"},
        {96000, 1056, -1.0, "lag: +1056 samples (11.000 ms): TRACK is late"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, lag " + std::to_string(c.lag));
        TempFolder folder;
        write_pair(folder, c.rate, c.lag, c.gain);
        AlignOptions options;
        options.reference = folder.file("reference.wav");
        options.track = folder.file("track.wav");
        options.render_output = folder.file("aligned.wav");
        // Without --bundle the tool finds ours beside it or one folder up, as in the build
        // tree, where this test runs too.
        options.bundle = c.rate == 44100 ? "" : bundle_folder();
        std::ostringstream log;
        std::string error;
        ASSERT_TRUE(run_align(options, log, error)) << error;
        EXPECT_NE(log.str().find(c.lag_line), std::string::npos) << log.str();
        EXPECT_NE(log.str().find(c.gain < 0 ? "polarity: inverted" : "polarity: same"),
                  std::string::npos)
            << log.str();

        // The shift is exact: every frame the track holds reappears at its reference frame.
        const Audio reference = read_audio(options.reference);
        const Audio aligned = read_audio(options.render_output);
        ASSERT_EQ(aligned.frames(), reference.frames());
        const std::int64_t first = std::max(0, -c.lag);
        const std::int64_t last = reference.frames() - std::max(0, c.lag);
        for (std::int64_t n = first; n < last; ++n)
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_EQ(aligned.at(n, channel), reference.at(n, channel))
                    << "frame " << n << " channel " << channel;

        // Measured again, the rendered track's correlation peak sits at lag 0, not inverted.
        AlignOptions again;
        again.reference = options.reference;
        again.track = options.render_output;
        auto reference_reader = open_audio_reader(again.reference, error);
        auto aligned_reader = open_audio_reader(again.track, error);
        ASSERT_TRUE(reference_reader && aligned_reader) << error;
        Alignment check;
        ASSERT_TRUE(measure_alignment(*reference_reader, *aligned_reader, again, check, error))
            << error;
        EXPECT_EQ(check.lag, 0);
        EXPECT_FALSE(check.inverted);
        EXPECT_EQ(check.confidence, Confidence::clear);
    }
}
