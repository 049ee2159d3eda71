// Headers of the WAV family read by our parser and codec: RF64 and Wave64 files, the writer's
// switch to RF64, truncated files named, and containers too small for a long render refused.
#include "audio/wav_file.h"
#include "audio/wav_layout.h"

#include "audio/audio_fixture.h"

#include <fstream>
#include <iterator>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace {

std::string u16(std::uint16_t v) {
    return {char(v & 255), char(v >> 8)};
}
std::string u32(std::uint32_t v) {
    return u16(static_cast<std::uint16_t>(v)) + u16(static_cast<std::uint16_t>(v >> 16));
}
std::string u64(std::uint64_t v) {
    return u32(static_cast<std::uint32_t>(v)) + u32(static_cast<std::uint32_t>(v >> 32));
}
std::uint64_t read_u64(const std::string& bytes, size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

enum class Kind { riff, rf64, wave64 };

// A mono 16-bit file at 8000 Hz whose header promises promised_frames and which holds
// held_frames of ramp samples.
std::string file_of(Kind kind, std::uint32_t promised_frames, std::uint32_t held_frames) {
    const std::string fmt = u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) + u16(16);
    std::string data;
    for (std::uint32_t i = 0; i < held_frames; ++i)
        data += u16(static_cast<std::uint16_t>(i * 7));
    const std::uint64_t promised = promised_frames * 2ull;
    if (kind == Kind::wave64) {
        const std::string tail("\xF3\xAC\xD3\x11\x8C\xD1\x00\xC0\x4F\x8E\xDB\x8A", 12);
        const std::string riff =
            std::string("riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00", 16);
        const std::string body = std::string("wave") + tail + "fmt " + tail + u64(24 + 16) + fmt +
                                 "data" + tail + u64(24 + promised);
        return riff + u64(24 + body.size() + promised) + body + data;
    }
    const std::string chunks =
        "fmt " + u32(16) + fmt + "data" + (kind == Kind::rf64 ? u32(0xFFFFFFFF) : u32(promised));
    if (kind == Kind::riff)
        return "RIFF" + u32(static_cast<std::uint32_t>(4 + chunks.size() + promised)) + "WAVE" +
               chunks + data;
    const std::string ds64 = "ds64" + u32(28) + u64(4 + 36 + chunks.size() + promised) +
                             u64(promised) + u64(promised_frames) + u32(0);
    return "RF64" + u32(0xFFFFFFFF) + "WAVE" + ds64 + chunks + data;
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(std::filesystem::u8path(path), std::ios::binary) << bytes;
}
std::string read_bytes(const std::string& path) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

const struct {
    const char* name;
    Kind kind;
} kKinds[] = {{"RIFF", Kind::riff}, {"RF64", Kind::rf64}, {"Wave64", Kind::wave64}};

} // namespace

// Every kind is read by the platform's reader with its samples; a file holding less than its
// header says is read as far as it goes and named in one line; a complete one is not.
TEST(WavLayout, ReadsEveryKindAndNamesTruncatedFiles) {
    TempFolder folder;
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string complete = folder.file(std::string(k.name) + ".wav");
        write_bytes(complete, file_of(k.kind, 100, 100));
        const Audio audio = read_audio(complete);
        ASSERT_EQ(audio.frames(), 100);
        EXPECT_EQ(audio.at(99, 0), static_cast<std::int16_t>(99 * 7) / 32768.0);
        EXPECT_EQ(truncation_warning(complete), "");

        const std::string cut = folder.file(std::string(k.name) + "-cut.wav");
        write_bytes(cut, file_of(k.kind, 160000, 5520)); // 20 s promised, 0.69 s held
        std::string error;
        const auto reader = open_audio_reader(cut, error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->frames(), 5520);
        EXPECT_EQ(reader->warning,
                  "\"" + cut + "\": the header says 20.0 s, the file holds 0.69 s: truncated?");
    }
    // Not WAV at all: nothing to say about its length.
    write_bytes(folder.file("text.wav"), "no audio in here");
    EXPECT_EQ(truncation_warning(folder.file("text.wav")), "");
}

// The writer stays RIFF up to the RIFF limit and switches to RF64 above it, with the true
// sizes in the ds64 chunk; both read back the same samples on every reader. Float formats carry
// an 18-byte fmt chunk and a fact chunk.
TEST(WavLayout, WriterSwitchesToRf64AboveTheLimit) {
    TempFolder folder;
    const std::vector<double> samples = {0.5, -0.25, 0.125};
    const struct {
        SampleFormat format;
        int channels;
        std::int64_t largest_riff;
        bool rf64;
    } cases[] = {
        {SampleFormat::float32, 1, WavWriter::kLargestRiff, false},
        {SampleFormat::float32, 1, 90, true},
        {SampleFormat::pcm24, 1, 80, true}, // odd data: a pad byte, counted in the sizes
        {SampleFormat::pcm24, 1, 84, false},
        {SampleFormat::pcm16, 3, 70, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sample_format_name(c.format)) + " limit " +
                     std::to_string(c.largest_riff));
        const std::string path = folder.file("out.wav");
        std::string error;
        WavWriter writer(c.largest_riff);
        ASSERT_TRUE(writer.open(path, {48000.0, c.channels, c.format}, error)) << error;
        ASSERT_TRUE(writer.write(samples.data(), 3 / c.channels));
        ASSERT_TRUE(writer.close(error)) << error;
        const std::string bytes = read_bytes(path);
        const bool floating = c.format == SampleFormat::float32;
        const size_t header = floating ? 94 : 80;
        const std::uint64_t data_bytes = 3 * static_cast<std::uint64_t>(bytes_per_sample(c.format));
        ASSERT_EQ(bytes.size(), header + data_bytes + (data_bytes & 1));
        EXPECT_EQ(bytes.substr(0, 4), c.rf64 ? "RF64" : "RIFF");
        EXPECT_EQ(bytes.substr(12, 4), c.rf64 ? "ds64" : "JUNK");
        EXPECT_EQ(bytes.substr(48, 8), "fmt " + u32(floating ? 18 : 16));
        EXPECT_EQ(bytes.substr(header - 8, 8),
                  "data" + u32(c.rf64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(data_bytes)));
        EXPECT_EQ(bytes.substr(4, 4),
                  c.rf64 ? u32(0xFFFFFFFF) : u32(static_cast<std::uint32_t>(bytes.size() - 8)));
        if (c.rf64) {
            EXPECT_EQ(read_u64(bytes, 20), bytes.size() - 8);
            EXPECT_EQ(read_u64(bytes, 28), data_bytes);
            EXPECT_EQ(read_u64(bytes, 36), 3u / static_cast<unsigned>(c.channels));
        }
        if (floating) {
            EXPECT_EQ(bytes.substr(74, 8), "fact" + u32(4));
        }
        WavReader ours;
        ASSERT_TRUE(ours.open(path, error)) << error;
        EXPECT_EQ(ours.frames(), 3 / c.channels);
        const Audio platform = read_audio(path); // libsndfile on Linux
        EXPECT_EQ(platform.format.sample_format, c.format);
        ASSERT_EQ(platform.samples.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(platform.samples[i], samples[i], 1e-4);
    }
}

// The same samples give the same bytes: nothing in the file depends on the time of writing.
TEST(WavLayout, SameSamplesSameBytes) {
    TempFolder folder;
    const Audio audio{{44100.0, 2, SampleFormat::float32}, {0.1, -0.2, 0.3, -0.4}};
    write_audio(folder.file("a.wav"), audio);
    write_audio(folder.file("b.wav"), audio);
    EXPECT_EQ(read_bytes(folder.file("a.wav")), read_bytes(folder.file("b.wav")));
}

// Containers with 32-bit sizes refuse a render they could not hold, naming their limit; WAV
// (which becomes RF64) and FLAC take any length.
TEST(WavLayout, ContainersTooSmallAreRefusedBeforeWriting) {
    const AudioFormat stereo_float{96000.0, 2, SampleFormat::float32};
    const std::int64_t three_hours = 96000ll * 3600 * 3;
    const struct {
        const char* path;
        std::int64_t frames;
        bool holds;
    } cases[] = {
        {"long.aiff", three_hours, false}, {"long.AIF", three_hours, false},
        {"short.aiff", 96000 * 60, true},  {"long.wav", three_hours, true},
        {"long.flac", three_hours, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(container_holds(c.path, stereo_float, c.frames, error), c.holds);
        if (!c.holds) {
            EXPECT_NE(error.find(c.path), std::string::npos) << error;
            EXPECT_NE(error.find("4 GiB"), std::string::npos) << error;
        }
    }
}
