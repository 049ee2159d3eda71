// Audio files on Windows: WAV, RF64 and Wave64, through our own codec.
#include "audio/audio_file.h"
#include "audio/wav_audio_file.h"
#include "audio/wav_layout.h"

namespace tovrin_host {

std::unique_ptr<AudioReader> open_audio_reader(const std::string& path, std::string& error) {
    auto reader = open_wav_reader(path, error);
    if (reader)
        reader->warning = truncation_warning(path);
    return reader;
}

std::unique_ptr<AudioWriter> create_audio_writer(const std::string& path, const AudioFormat& format,
                                                 std::string& error) {
    if (!has_extension(path, ".wav")) {
        error = "cannot write \"" + path + "\": this build writes WAV files only (.wav)";
        return nullptr;
    }
    return create_wav_writer(path, format, error);
}

} // namespace tovrin_host
