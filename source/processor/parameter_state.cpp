/*
 * Stores and restores the normalized value of each parameter as little-endian 32-bit words. Values
 * are limited to 0 … 1 on the way in and on the way out.
 */
#include "processor/parameter_state.h"

#include "base/source/fstreamer.h"

namespace tovrin {

using namespace Steinberg;

std::uint32_t encode_normalized(double value) {
    // A negated comparison is needed because not-a-number fails every comparison; with the plain
    // test it would reach the cast.
    if (!(value <= 1.0)) {
        value = 1.0;
    }
    if (!(value >= 0.0)) {
        value = 0.0;
    }
    // Example: 0.5 gives 2147483647.5, truncated to 2147483647; 1.0 gives 4294967295, so the cast
    // never overflows.
    return static_cast<std::uint32_t>(value * 4294967295.0);
}

double decode_normalized(std::uint32_t word) {
    const double value = word * 2.3283064370807974e-10;
    return value < 0.0 ? 0.0 : (1.0 < value ? 1.0 : value);
}

void write_parameter_state(IBStream* stream, const std::vector<double>& normalized) {
    if (!stream) {
        return;
    }
    IBStreamer out(stream, kLittleEndian);
    out.writeInt32u(parameter_state_version);
    for (std::size_t id = 0; id < normalized.size(); ++id) {
        out.writeInt32u(static_cast<uint32>(id));
        out.writeInt32u(encode_normalized(normalized[id]));
    }
}

bool read_parameter_state(IBStream* stream, std::vector<double>& normalized) {
    if (!stream) {
        return false;
    }
    IBStreamer in(stream, kLittleEndian);
    uint32 version = 0;
    if (!in.readInt32u(version) || version != parameter_state_version) {
        return false;
    }
    for (;;) {
        uint32 id = 0;
        uint32 word = 0;
        // A truncated final pair or a stream error simply ends the loop; the call still reports
        // success.
        if (!in.readInt32u(id) || !in.readInt32u(word)) {
            break;
        }
        // IDs at or beyond the vector's size are skipped rather than growing it.
        if (id < normalized.size()) {
            normalized[id] = decode_normalized(word);
        }
    }
    return true;
}

} // namespace tovrin
