// Audio files on Windows: WAV only, through our own codec.
#include "audio/audio_file.h"
#include "audio/wav_file.h"
#include "system/partial_file.h"

#include <algorithm>
#include <cctype>

namespace tovrin_host {

namespace {
// Adapts WavReader to the AudioReader interface; each call forwards unchanged, so format, frame
// count and read results are exactly the codec's.
class WavFileReader : public AudioReader {
public:
    WavReader wav;
    const AudioFormat& format() const override { return wav.format(); }
    std::int64_t frames() const override { return wav.frames(); }
    std::int64_t read(double* interleaved, std::int64_t frames) override {
        return wav.read(interleaved, frames);
    }
};

// Writes into the path PartialFile hands out and calls partial.commit only once the WAV stream has
// closed without error, so a failed or abandoned write never reaches commit.
class WavFileWriter : public AudioWriter {
public:
    explicit WavFileWriter(const std::string& path) : partial(path) {}
    // Closes the stream when finish was never reached, so the header sizes match what was written;
    // the error text is dropped because a destructor cannot report it.
    ~WavFileWriter() override {
        std::string ignored;
        if (open)
            wav.close(ignored);
    }
    bool write(const double* interleaved, std::int64_t frames) override {
        return wav.write(interleaved, frames);
    }
    bool finish(std::string& error) override {
        // Cleared before closing so the destructor never closes a second time, even when close
        // fails.
        open = false;
        return wav.close(error) && partial.commit(error);
    }
    PartialFile partial; // declared first: destroyed after the stream is closed
    WavWriter wav;
    bool open = true;
};

// Takes path by value so it can lowercase a copy: "Take.WAV" passes, while ".wav" alone fails
// because the name must be longer than four characters.
bool has_wav_extension(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
}
} // namespace

std::unique_ptr<AudioReader> open_audio_reader(const std::string& path, std::string& error) {
    auto reader = std::make_unique<WavFileReader>();
    if (!reader->wav.open(path, error))
        return nullptr;
    return reader;
}

std::unique_ptr<AudioWriter> create_audio_writer(const std::string& path, const AudioFormat& format,
                                                 std::string& error) {
    if (!has_wav_extension(path)) {
        error = "cannot write \"" + path + "\": this build writes WAV files only (.wav)";
        return nullptr;
    }
    auto writer = std::make_unique<WavFileWriter>(path);
    if (!writer->wav.open(writer->partial.path(), format, error)) {
        // Keeps the destructor from calling close on a codec whose open failed.
        writer->open = false;
        return nullptr;
    }
    return writer;
}

} // namespace tovrin_host
