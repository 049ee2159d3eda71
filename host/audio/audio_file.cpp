#include "audio/audio_file.h"

#include "audio/wav_audio_file.h"

#include <cstdio>

namespace tovrin_host {

const char* sample_format_name(SampleFormat format) {
    switch (format) {
    case SampleFormat::pcm16:
        return "16-bit PCM";
    case SampleFormat::pcm24:
        return "24-bit PCM";
    case SampleFormat::pcm32:
        return "32-bit PCM";
    case SampleFormat::float32:
        return "32-bit float";
    case SampleFormat::float64:
        return "64-bit float";
    }
    return "unknown";
}

int bytes_per_sample(SampleFormat format) {
    switch (format) {
    case SampleFormat::pcm16:
        return 2;
    case SampleFormat::pcm24:
        return 3;
    case SampleFormat::pcm32:
        return 4;
    case SampleFormat::float32:
        return 4;
    case SampleFormat::float64:
        return 8;
    }
    return 4;
}

bool container_holds(const std::string& path, const AudioFormat& format, std::int64_t frames,
                     std::string& error) {
    if (!has_extension(path, ".aif") && !has_extension(path, ".aiff"))
        return true;
    // The FORM chunk's 32-bit size covers its form type, COMM (26 bytes) and SSND (16 + data).
    constexpr std::int64_t kLargestData = 0xFFFFFFFFll - 4 - 26 - 16;
    const double needed =
        static_cast<double>(frames) * format.channels * bytes_per_sample(format.sample_format);
    if (needed <= static_cast<double>(kLargestData))
        return true;
    char text[160];
    std::snprintf(text, sizeof text,
                  "AIFF holds at most %lld bytes of audio (4 GiB), this needs %.2f GB: write "
                  ".wav, which switches to RF64",
                  static_cast<long long>(kLargestData), needed / 1e9);
    error = "cannot write \"" + path + "\": " + text;
    return false;
}

} // namespace tovrin_host
