// Our own WAV codec: 16-, 24- and 32-bit PCM and 32- and 64-bit float, plain or extensible
// format chunks, any channel count. PCM samples map to doubles by dividing by 2^(bits-1) and
// back by multiplying, rounding and clipping, so a PCM file survives a round trip unchanged.
#pragma once

#include "audio/audio_file.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace tovrin_host {

class WavReader {
public:
    // False with a one-line error when the file is missing or not a WAV this codec reads.
    bool open(const std::string& path, std::string& error);
    const AudioFormat& format() const { return format_; }
    std::int64_t frames() const { return frames_; }
    // Reads up to frames frames as interleaved doubles; returns the number read.
    std::int64_t read(double* interleaved, std::int64_t frames);

private:
    std::ifstream file_;
    AudioFormat format_;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;
    int bytes_per_sample_ = 0;
};

class WavWriter {
public:
    // float64 is written as it is; every other format as asked.
    bool open(const std::string& path, const AudioFormat& format, std::string& error);
    bool write(const double* interleaved, std::int64_t frames);
    // Writes the final chunk sizes; false when the file could not be completed.
    bool close(std::string& error);

private:
    std::ofstream file_;
    AudioFormat format_;
    std::int64_t data_bytes_ = 0;
    int bytes_per_sample_ = 0;
    std::string path_;
};

} // namespace tovrin_host
