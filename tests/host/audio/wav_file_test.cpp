/*
 * Checks the WAV reader and writer, both on files the writer makes and on hand-built byte strings.
 * The tests cover round trips of every sample format, clipping of values beyond full scale,
 * extensible format chunks, skipped unknown chunks, refusal of unreadable files with a named
 * reason, and truncated data. raw_wav builds the hand-made files and read_wav_file reads them
 * through WavReader directly. The AudioFile tests go through create_audio_writer and
 * open_audio_reader instead. Each test works in its own TempFolder.
 */
#include "audio/wav_file.h"

#include "audio/audio_fixture.h"

#include <cmath>
#include <fstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace {

// The sample rate is fixed at 48000 and the RIFF size field is written as 0.
std::string raw_wav(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits,
                    const std::string& data, bool extensible = false) {
    // Little-endian: the low byte comes first.
    const auto u32 = [](std::uint32_t v) {
        return std::string{char(v & 255), char((v >> 8) & 255), char((v >> 16) & 255),
                           char(v >> 24)};
    };
    const auto u16 = [](std::uint16_t v) { return std::string{char(v & 255), char(v >> 8)}; };
    // channels * bits is computed before dividing by 8: one channel of 24 bits gives 3 bytes per
    // frame, two channels of 16 bits give 4.
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    std::string fmt = u16(extensible ? 0xFFFE : tag) + u16(channels) + u32(48000) +
                      u32(48000 * block) + u16(block) + u16(bits);
    // Extensible files put 0xFFFE in the main tag and append a 22-byte extension: valid bits,
    // channel mask 3, then the real tag in the first two of 16 subformat bytes, the rest zeros.
    if (extensible)
        fmt += u16(22) + u16(bits) + u32(3) + u16(tag) + std::string(14, '\0');
    // An unknown chunk with an odd size (padded) comes first, as other writers add them.
    return "RIFF" + u32(0) + "WAVE" + "junk" + u32(3) + "abc" + '\0' + "fmt " +
           u32(static_cast<std::uint32_t>(fmt.size())) + fmt + "data" +
           u32(static_cast<std::uint32_t>(data.size())) + data;
}

// error is filled only when open fails, in which case a default Audio comes back; the count read
// returns is not checked.
Audio read_wav_file(const std::string& path, std::string& error) {
    WavReader reader;
    Audio audio;
    if (!reader.open(path, error))
        return audio;
    audio.format = reader.format();
    audio.samples.resize(static_cast<size_t>(reader.frames() * audio.format.channels));
    reader.read(audio.samples.data(), reader.frames());
    return audio;
}

// The temporary stream is flushed and closed at the end of the statement.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << bytes;
}

} // namespace

// Every sample format survives a write and a read exactly, including the PCM extremes, and
// values beyond full scale are clipped instead of wrapping.
TEST(WavFile, RoundTripsEveryFormat) {
    TempFolder folder;
    // Three stereo frames of multiples of 1/8, which every format holds exactly. -1.0 is the most
    // negative PCM value.
    const std::vector<double> values = {0.0, 0.5, -0.5, -1.0, 0.25, -0.125};
    for (SampleFormat format : {SampleFormat::pcm16, SampleFormat::pcm24, SampleFormat::pcm32,
                                SampleFormat::float32, SampleFormat::float64}) {
        SCOPED_TRACE(sample_format_name(format));
        const std::string path = folder.file("round.wav");
        std::string error;
        WavWriter writer;
        ASSERT_TRUE(writer.open(path, {44100.0, 2, format}, error)) << error;
        ASSERT_TRUE(writer.write(values.data(), 3));
        ASSERT_TRUE(writer.close(error)) << error;
        const Audio audio = read_wav_file(path, error);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(audio.format.sample_rate, 44100.0);
        EXPECT_EQ(audio.format.channels, 2);
        EXPECT_EQ(audio.format.sample_format, format);
        EXPECT_EQ(audio.samples, values);
    }
}

// +1.0 has no 16-bit code, so it and 2.0 both come back as 32767/32768. -3.0 clips to -1.0 and NaN
// is written as 0.
TEST(WavFile, ClipsBeyondFullScaleAndMapsPcmExtremes) {
    TempFolder folder;
    const std::string path = folder.file("clip.wav");
    std::string error;
    WavWriter writer;
    ASSERT_TRUE(writer.open(path, {48000.0, 1, SampleFormat::pcm16}, error));
    const double in[] = {1.0, 2.0, -3.0, std::nan("")};
    ASSERT_TRUE(writer.write(in, 4));
    ASSERT_TRUE(writer.close(error));
    const Audio audio = read_wav_file(path, error);
    EXPECT_EQ(audio.samples, (std::vector<double>{32767 / 32768.0, 32767 / 32768.0, -1.0, 0.0}));
}

// Files other writers produce: extensible format chunks, odd-sized unknown chunks, 24-bit
// negative samples.
TEST(WavFile, ReadsExtensibleAndSkipsUnknownChunks) {
    TempFolder folder;
    const std::string path = folder.file("ext.wav");
    // Two 24-bit frames, one channel: -1 (0xFFFFFF) and 0x400000 (0.5).
    write_bytes(path, raw_wav(1, 1, 24, std::string("\xFF\xFF\xFF\x00\x00\x40", 6), true));
    std::string error;
    const Audio audio = read_wav_file(path, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(audio.format.sample_format, SampleFormat::pcm24);
    // 0xFFFFFF is -1 in 24 bits and scales by 2^23 = 8388608; 0x400000 is 2^22, half of full
    // scale.
    EXPECT_EQ(audio.samples, (std::vector<double>{-1.0 / 8388608.0, 0.5}));
}

TEST(WavFile, RejectsWhatItCannotRead) {
    TempFolder folder;
    // Tag 6 is A-law. The 48-byte prefix is 12 bytes of RIFF header, 12 of the padded junk chunk
    // and 24 of the fmt chunk, so the file ends just before its data chunk.
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"not RIFF", "hello world, this is not audio", "not a WAV file"},
        {"8-bit", raw_wav(1, 1, 8, "ab"), "unsupported sample format"},
        {"A-law", raw_wav(6, 1, 8, "ab"), "unsupported sample format"},
        {"no data", raw_wav(1, 1, 16, "").substr(0, 48), "no data chunk"},
        {"zero channels", raw_wav(1, 0, 16, "abcd"), "no channels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(folder.file("bad.wav"), c.bytes);
        std::string error;
        WavReader reader;
        EXPECT_FALSE(reader.open(folder.file("bad.wav"), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // For a file that does not exist, the error must name the path.
    std::string error;
    WavReader reader;
    EXPECT_FALSE(reader.open(folder.file("missing.wav"), error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
}

TEST(WavFile, TruncatedDataKeepsWholeFrames) {
    TempFolder folder;
    // Ten stereo 16-bit frames take 40 bytes. Cutting 6 leaves 34 bytes, 8.5 frames of 4 bytes,
    // and the half frame is dropped.
    std::string bytes = raw_wav(1, 2, 16, std::string(4 * 10, '\0'));
    bytes.resize(bytes.size() - 6); // 8.5 frames left
    write_bytes(folder.file("cut.wav"), bytes);
    std::string error;
    const Audio audio = read_wav_file(folder.file("cut.wav"), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(audio.frames(), 8);
}

// The writer of the platform leaves nothing at its path when it is abandoned, and replaces
// an existing file only when it finishes.
TEST(AudioFile, AbandonedWriterLeavesNothingBehind) {
    TempFolder folder;
    const std::string path = folder.file("out.wav");
    write_bytes(path, "previous");
    std::string error;
    {
        // The writer is destroyed at the end of this block without finish being called.
        auto writer = create_audio_writer(path, {48000.0, 1, SampleFormat::float32}, error);
        ASSERT_TRUE(writer) << error;
        const double x = 0.5;
        writer->write(&x, 1);
    }
    std::ifstream kept(std::filesystem::u8path(path), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "previous");
    // Exactly one entry in the folder shows that the abandoned writer left no other file behind.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(std::filesystem::u8path(folder.file(""))),
                      std::filesystem::directory_iterator()),
        1);
}

// The platform's file layer hands PCM through unchanged (read, then written in the same format).
TEST(AudioFile, PcmPassesThroughUnchanged) {
    TempFolder folder;
    // Each value is a multiple of 1/32768 within the 16-bit range, so two passes through read and
    // write must reproduce them exactly.
    Audio audio{{48000.0, 1, SampleFormat::pcm16}, {-1.0, -0.5, 32767 / 32768.0, 1 / 32768.0}};
    write_audio(folder.file("a.wav"), audio);
    const Audio first = read_audio(folder.file("a.wav"));
    write_audio(folder.file("b.wav"), first);
    const Audio second = read_audio(folder.file("b.wav"));
    EXPECT_EQ(second.format.sample_format, SampleFormat::pcm16);
    EXPECT_EQ(second.samples, audio.samples);
}
