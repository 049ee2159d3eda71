/*
 * Puts the WAV codec behind the AudioReader and AudioWriter interfaces. open_wav_reader and
 * create_wav_writer build small adapters whose members forward to WavReader and WavWriter. The
 * writer points the codec at the path its PartialFile supplies. Callers write the samples and then
 * call finish, which commits only when closing succeeded. has_extension is a separate
 * case-insensitive suffix test.
 */
#include "audio/wav_audio_file.h"

#include "audio/wav_file.h"
#include "system/partial_file.h"

#include <cctype>
#include <cstring>

namespace tovrin_host {

namespace {
class WavFileReader : public AudioReader {
public:
    WavReader wav;
    const AudioFormat& format() const override { return wav.format(); }
    std::int64_t frames() const override { return wav.frames(); }
    std::int64_t read(double* interleaved, std::int64_t frames) override {
        return wav.read(interleaved, frames);
    }
};

class WavFileWriter : public AudioWriter {
public:
    explicit WavFileWriter(const std::string& path) : partial(path) {}
    // Without finish, the destructor still closes the stream but drops the error, since a
    // destructor cannot report it.
    ~WavFileWriter() override {
        std::string ignored;
        if (open)
            wav.close(ignored);
    }
    bool write(const double* interleaved, std::int64_t frames) override {
        return wav.write(interleaved, frames);
    }
    bool finish(std::string& error) override {
        // Cleared first so the destructor skips a second close even if this one fails.
        open = false;
        return wav.close(error) && partial.commit(error);
    }
    PartialFile partial; // declared first: destroyed after the stream is closed
    WavWriter wav;
    bool open = true;
};
} // namespace

std::unique_ptr<AudioReader> open_wav_reader(const std::string& path, std::string& error) {
    auto reader = std::make_unique<WavFileReader>();
    if (!reader->wav.open(path, error))
        return nullptr;
    return reader;
}

std::unique_ptr<AudioWriter> create_wav_writer(const std::string& path, const AudioFormat& format,
                                               std::string& error) {
    auto writer = std::make_unique<WavFileWriter>(path);
    if (!writer->wav.open(writer->partial.path(), format, error)) {
        // Stops the destructor from calling close on a codec whose open failed.
        writer->open = false;
        return nullptr;
    }
    return writer;
}

bool has_extension(const std::string& path, const char* extension) {
    const size_t n = std::strlen(extension);
    // A path no longer than the extension fails, so ".wav" by itself is not a match.
    if (path.size() <= n)
        return false;
    // Compares the last n characters as lowercase, so has_extension("Take.WAV", ".wav") is true.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

} // namespace tovrin_host
