// Small helpers for the host's tests: write a signal to a WAV file, read a file back.
#pragma once

#include "audio/audio_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tovrin_host::testing {

// Interleaved frames of one file.
struct Audio {
    AudioFormat format;
    std::vector<double> samples;
    std::int64_t frames() const {
        return static_cast<std::int64_t>(samples.size()) / format.channels;
    }
    double at(std::int64_t frame, int channel) const {
        return samples[static_cast<size_t>(frame * format.channels + channel)];
    }
};

inline void write_audio(const std::string& path, const Audio& audio) {
    std::string error;
    auto writer = create_audio_writer(path, audio.format, error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->write(audio.samples.data(), audio.frames()));
    ASSERT_TRUE(writer->finish(error)) << error;
}

inline Audio read_audio(const std::string& path) {
    std::string error;
    Audio audio;
    auto reader = open_audio_reader(path, error);
    EXPECT_TRUE(reader) << error;
    if (!reader)
        return audio;
    audio.format = reader->format();
    audio.samples.resize(static_cast<size_t>(reader->frames() * audio.format.channels));
    EXPECT_EQ(reader->read(audio.samples.data(), reader->frames()), reader->frames());
    return audio;
}

#ifdef TOVRIN_BINARY
// The folder of our bundle, which holds the binary as <bundle>/Contents/<architecture>/<binary>.
inline std::string tovrin_bundle_folder() {
    return std::filesystem::u8path(TOVRIN_BINARY)
        .parent_path()
        .parent_path()
        .parent_path()
        .u8string();
}
#endif

// A fresh folder per test under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("tovrin-host-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).u8string(); }

private:
    std::filesystem::path path_;
};

} // namespace tovrin_host::testing
