// Where the samples of a WAV-family file lie, read from its headers alone: RIFF, RF64 and BW64
// (64-bit sizes in a ds64 chunk) and Wave64 (GUID chunk names, 64-bit sizes).
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace tovrin_host {

struct WavLayout {
    std::uint16_t tag = 0; // format tag; the sub-format's for an extensible format chunk
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
    std::uint16_t block_align = 0; // bytes per frame
    std::uint16_t bits = 0;
    std::int64_t data_offset = 0;     // where the samples start, in bytes from the file's start
    std::int64_t promised_bytes = 0;  // the data chunk's size as the header gives it
    std::int64_t available_bytes = 0; // what the file holds of it (less when truncated)
};

// Walks file's chunks up to the data chunk. False with why set to a short reason ("not a WAV
// file", "no data chunk", ...) when the file is not a WAV-family file or its headers are damaged;
// the sample format itself is not judged.
bool read_wav_layout(std::istream& file, WavLayout& layout, std::string& why);

// One line naming path when its header promises more samples than it holds, for example
// "x.wav": the header says 20.0 s, the file holds 0.69 s: truncated?"; empty for a complete
// file and for anything not WAV-family.
std::string truncation_warning(const std::string& path);

} // namespace tovrin_host
