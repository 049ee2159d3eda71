// Reading and writing audio files as interleaved doubles in the range -1 … 1.
// Linux reads and writes WAV, FLAC and AIFF through libsndfile; Windows reads and writes WAV
// through our own codec. A writer never leaves a half-written file at its path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tovrin_host {

enum class SampleFormat { pcm16, pcm24, pcm32, float32, float64 };

struct AudioFormat {
    double sample_rate = 0.0;
    int channels = 0;
    SampleFormat sample_format = SampleFormat::float32;
};

const char* sample_format_name(SampleFormat format);

class AudioReader {
public:
    virtual ~AudioReader() = default;
    virtual const AudioFormat& format() const = 0;
    virtual std::int64_t frames() const = 0;
    // Reads up to frames frames into interleaved; returns the number read (0 at the end).
    virtual std::int64_t read(double* interleaved, std::int64_t frames) = 0;
};

class AudioWriter {
public:
    // Destroyed before finish succeeded, the writer removes what it wrote.
    virtual ~AudioWriter() = default;
    virtual bool write(const double* interleaved, std::int64_t frames) = 0;
    // Completes the file and moves it to its path; false with error set on failure.
    virtual bool finish(std::string& error) = 0;
};

// Null with a one-line error naming the path when the file cannot be read.
std::unique_ptr<AudioReader> open_audio_reader(const std::string& path, std::string& error);

// The container follows the extension of path; the sample format is kept when the container
// supports it, else the nearest one it does. Null with a one-line error on failure.
std::unique_ptr<AudioWriter> create_audio_writer(const std::string& path, const AudioFormat& format,
                                                 std::string& error);

} // namespace tovrin_host
