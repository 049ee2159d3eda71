// Audio files on Linux: WAV, FLAC, AIFF and whatever else libsndfile reads.
#include "audio/audio_file.h"
#include "audio/pcm_samples.h"
#include "system/partial_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace tovrin_host {

namespace {
bool sample_format_of(int sndfile_format, SampleFormat& format) {
    switch (sndfile_format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
        format = SampleFormat::pcm16;
        return true;
    case SF_FORMAT_PCM_24:
        format = SampleFormat::pcm24;
        return true;
    case SF_FORMAT_PCM_32:
        format = SampleFormat::pcm32;
        return true;
    case SF_FORMAT_FLOAT:
        format = SampleFormat::float32;
        return true;
    case SF_FORMAT_DOUBLE:
        format = SampleFormat::float64;
        return true;
    default:
        format = SampleFormat::float32;
        return true; // compressed formats: decoded as float
    }
}

int subtype_of(SampleFormat format) {
    switch (format) {
    case SampleFormat::pcm16:
        return SF_FORMAT_PCM_16;
    case SampleFormat::pcm24:
        return SF_FORMAT_PCM_24;
    case SampleFormat::pcm32:
        return SF_FORMAT_PCM_32;
    case SampleFormat::float32:
        return SF_FORMAT_FLOAT;
    case SampleFormat::float64:
        return SF_FORMAT_DOUBLE;
    }
    return SF_FORMAT_FLOAT;
}

int container_of(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto ends = [&](const char* ext) {
        const std::string e = ext;
        return path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".wav"))
        return SF_FORMAT_WAV;
    if (ends(".flac"))
        return SF_FORMAT_FLAC;
    if (ends(".aif") || ends(".aiff"))
        return SF_FORMAT_AIFF;
    return 0;
}

// PCM is read scaled by 2^(bits-1), and written as integers converted by to_pcm (the same
// scale, rounded and clipped as the Windows build's codec does), so a PCM file survives a pass
// through unchanged and both platforms write the same samples. Clipping also holds for what
// libsndfile converts itself (compressed formats).
void configure(SNDFILE* file) {
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

class SndfileReader : public AudioReader {
public:
    SNDFILE* file = nullptr;
    SF_INFO info{};
    AudioFormat audio;
    ~SndfileReader() override {
        if (file)
            sf_close(file);
    }
    const AudioFormat& format() const override { return audio; }
    std::int64_t frames() const override { return info.frames; }
    std::int64_t read(double* interleaved, std::int64_t frames) override {
        return sf_readf_double(file, interleaved, frames);
    }
};

class SndfileWriter : public AudioWriter {
public:
    explicit SndfileWriter(const std::string& path) : partial(path) {}
    ~SndfileWriter() override {
        if (file)
            sf_close(file);
    }
    bool write(const double* interleaved, std::int64_t frames) override {
        if (pcm_bits == 0)
            return sf_writef_double(file, interleaved, frames) == frames;
        // Integers left-aligned in 32 bits, which libsndfile stores by their top bits.
        const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(channels);
        pcm.resize(samples);
        for (size_t i = 0; i < samples; ++i)
            pcm[i] = static_cast<int>(static_cast<std::uint32_t>(to_pcm(interleaved[i], pcm_bits))
                                      << (32 - pcm_bits));
        return sf_writef_int(file, pcm.data(), frames) == frames;
    }
    bool finish(std::string& error) override {
        const int result = sf_close(file);
        file = nullptr;
        if (result != 0) {
            error = "cannot complete \"" + partial.path() + "\": " + sf_error_number(result);
            return false;
        }
        return partial.commit(error);
    }
    PartialFile partial; // declared first: destroyed after the file is closed
    SNDFILE* file = nullptr;
    int channels = 0;
    int pcm_bits = 0;     // 16, 24 or 32 for integer PCM written by to_pcm; 0 for the rest
    std::vector<int> pcm; // one block's converted samples
};

// The integer width to_pcm writes for a file's subtype; 0 where libsndfile converts.
int pcm_bits_of(int sndfile_format) {
    switch (sndfile_format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
        return 32;
    default:
        return 0;
    }
}
} // namespace

std::unique_ptr<AudioReader> open_audio_reader(const std::string& path, std::string& error) {
    auto reader = std::make_unique<SndfileReader>();
    reader->file = sf_open(path.c_str(), SFM_READ, &reader->info);
    if (!reader->file) {
        error = "cannot read \"" + path + "\": " + sf_strerror(nullptr);
        return nullptr;
    }
    configure(reader->file);
    reader->audio.sample_rate = reader->info.samplerate;
    reader->audio.channels = reader->info.channels;
    sample_format_of(reader->info.format, reader->audio.sample_format);
    return reader;
}

std::unique_ptr<AudioWriter> create_audio_writer(const std::string& path, const AudioFormat& format,
                                                 std::string& error) {
    const int container = container_of(path);
    if (!container) {
        error = "cannot write \"" + path + "\": unknown file type (use .wav, .flac or .aiff)";
        return nullptr;
    }
    SF_INFO info{};
    info.samplerate = static_cast<int>(format.sample_rate);
    info.channels = format.channels;
    info.format = container | subtype_of(format.sample_format);
    if (!sf_format_check(&info))
        info.format = container | SF_FORMAT_PCM_24; // e.g. float samples into FLAC
    if (!sf_format_check(&info)) {
        error = "cannot write \"" + path + "\": the file type does not support this audio";
        return nullptr;
    }
    auto writer = std::make_unique<SndfileWriter>(path);
    writer->file = sf_open(writer->partial.path().c_str(), SFM_WRITE, &info);
    if (!writer->file) {
        error = "cannot write \"" + path + "\": " + sf_strerror(nullptr);
        return nullptr;
    }
    configure(writer->file);
    writer->channels = info.channels;
    writer->pcm_bits = pcm_bits_of(info.format);
    return writer;
}

} // namespace tovrin_host
