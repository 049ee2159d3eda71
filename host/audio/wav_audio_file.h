// Our WAV codec behind the AudioReader and AudioWriter interfaces, the same on every platform.
#pragma once

#include "audio/audio_file.h"

#include <memory>
#include <string>

namespace tovrin_host {

// Null with a one-line error naming the path when the file is not a WAV the codec reads.
std::unique_ptr<AudioReader> open_wav_reader(const std::string& path, std::string& error);

// Writes path (RIFF, or RF64 when large) through a partial file. Null with a one-line error.
std::unique_ptr<AudioWriter> create_wav_writer(const std::string& path, const AudioFormat& format,
                                               std::string& error);

// Whether path ends in extension (".wav"), ignoring case.
bool has_extension(const std::string& path, const char* extension);

} // namespace tovrin_host
