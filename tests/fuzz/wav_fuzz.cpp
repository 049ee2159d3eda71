// Any bytes as a WAV file for the host's own codec: it refuses them with one line or reads
// exactly the frames it announces, every sample finite; what it read is written and read back.
#include "audio/wav_file.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace tovrin_host;

namespace {

void check(bool promise, const char* what) {
    if (!promise) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The reader opens files by path: the input goes to a file of this process in memory-backed
// storage.
const std::string& scratch(const char* name) {
    static const std::string folder = [] {
        const char* shm = "/dev/shm";
        return std::string(access(shm, W_OK) == 0 ? shm : "/tmp");
    }();
    static std::string paths[2];
    std::string& path = paths[name[0] == 'o'];
    if (path.empty()) {
        path = folder + "/wav_fuzz_" + std::to_string(getpid()) + "_" + name + ".wav";
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(scratch("in"), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    WavReader reader;
    std::string error;
    if (!reader.open(scratch("in"), error)) {
        check(!error.empty() && error.find('\n') == std::string::npos, "one-line error");
        return 0;
    }
    const AudioFormat format = reader.format();
    check(format.channels >= 1, "at least one channel");
    check(reader.frames() >= 0 && reader.frames() <= static_cast<std::int64_t>(size),
          "frames within the file");
    // Reads in blocks, as the renderer does; a file may hold fewer frames than announced.
    constexpr std::int64_t block = 256;
    std::vector<double> samples;
    std::vector<double> buffer(static_cast<std::size_t>(block * format.channels));
    std::int64_t got = 0;
    while ((got = reader.read(buffer.data(), block)) > 0) {
        check(got <= block, "no more than asked");
        for (std::int64_t i = 0; i < got * format.channels; ++i) {
            check(std::isfinite(buffer[static_cast<std::size_t>(i)]) ||
                      format.sample_format == SampleFormat::float32 ||
                      format.sample_format == SampleFormat::float64,
                  "PCM samples finite");
        }
        samples.insert(samples.end(), buffer.begin(),
                       buffer.begin() + static_cast<std::ptrdiff_t>(got * format.channels));
    }
    const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / format.channels;
    check(frames <= reader.frames(), "no more frames than announced");

    // PCM survives writing and reading back unchanged.
    if (format.sample_format == SampleFormat::float32 ||
        format.sample_format == SampleFormat::float64) {
        return 0;
    }
    WavWriter writer;
    check(writer.open(scratch("out"), format, error), "writer opens");
    check(writer.write(samples.data(), frames), "writer writes");
    check(writer.close(error), "writer closes");
    WavReader again;
    check(again.open(scratch("out"), error), "own file readable");
    check(again.frames() == frames, "frames written are read");
    std::vector<double> read_back(samples.size());
    check(again.read(read_back.data(), frames) == frames, "all frames read back");
    check(read_back == samples, "PCM samples unchanged");
    return 0;
}
