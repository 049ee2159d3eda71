/*
 * Turns each sample format into the words messages show for it, such as "24-bit PCM".
 */
#include "audio/audio_file.h"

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
    // Reached only by a value outside the five named formats, since each case above returns.
    return "unknown";
}

} // namespace tovrin_host
