/*
 * Reads and writes WAV files holding integer PCM or float samples, converting every sample to or
 * from double. WavReader::open walks the RIFF chunks to the format and data chunks, checks the
 * format and leaves the stream at the first sample, so read can decode frames in order from there.
 * WavWriter::open reserves a zeroed header and write appends encoded samples and counts their
 * bytes. close then pads the data, seeks back and writes the real header with the final sizes, so
 * the calls must come in that order. The file-local helpers do the little-endian byte work for
 * both sides.
 */
#include "audio/wav_file.h"

#include "audio/pcm_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

namespace tovrin_host {

namespace {
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// write refuses any block that would push the data past this, which keeps the RIFF size written by
// close, at most 50 + data + 1, within 32 bits.
constexpr std::int64_t kMaxDataBytes = 0xFFFFFFFFll - 64; // the RIFF size field is 32 bits

// Byte 3 is widened to 32 bits before shifting, because shifting an int left by 24 overflows for
// bytes of 0x80 and above.
std::uint32_t read_u32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t read_u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put_u16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

int bytes_of(SampleFormat format) {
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
bool is_float(SampleFormat format) {
    return format == SampleFormat::float32 || format == SampleFormat::float64;
}

double decode(const unsigned char* p, SampleFormat format) {
    switch (format) {
    case SampleFormat::pcm16:
        // Dividing by 2^15 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
        return static_cast<std::int16_t>(read_u16(p)) / 32768.0;
    case SampleFormat::pcm24: {
        // The 24-bit value is built unsigned and sign-extended by hand: bytes FF FF FF give
        // 0xFFFFFF, bit 23 is set, so v becomes -1 and the sample -1/8388608.
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 8388608.0;
    }
    case SampleFormat::pcm32:
        return static_cast<std::int32_t>(read_u32(p)) / 2147483648.0;
    case SampleFormat::float32: {
        const std::uint32_t bits = read_u32(p);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    case SampleFormat::float64: {
        const std::uint64_t bits =
            read_u32(p) | (static_cast<std::uint64_t>(read_u32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    }
    return 0.0;
}

void encode(double x, SampleFormat format, unsigned char* p) {
    std::uint64_t bits = 0;
    switch (format) {
    case SampleFormat::pcm16:
        // to_pcm's result is sign-extended to 64 bits so the low bytes written below are two's
        // complement: -1 in 16 bits is stored as FF FF.
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(to_pcm(x, 16)));
        break;
    case SampleFormat::pcm24:
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(to_pcm(x, 24)));
        break;
    case SampleFormat::pcm32:
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(to_pcm(x, 32)));
        break;
    case SampleFormat::float32: {
        const float f = static_cast<float>(x);
        std::uint32_t b;
        std::memcpy(&b, &f, 4);
        bits = b;
        break;
    }
    case SampleFormat::float64:
        std::memcpy(&bits, &x, 8);
        break;
    }
    for (int i = 0; i < bytes_of(format); ++i)
        p[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}
} // namespace

bool WavReader::open(const std::string& path, std::string& error) {
    // Every failure closes the stream, so a reader whose open failed holds no file.
    const auto fail = [&](const std::string& why) {
        error = "cannot read \"" + path + "\": " + why;
        file_.close();
        return false;
    };
    file_.open(std::filesystem::u8path(path), std::ios::binary);
    if (!file_)
        return fail("no such file or not readable");
    file_.seekg(0, std::ios::end);
    const std::int64_t file_size = file_.tellg();
    file_.seekg(0);
    unsigned char header[12];
    if (!file_.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");

    bool have_format = false;
    std::uint16_t tag = 0, channels = 0, bits = 0, block_align = 0;
    std::uint32_t rate = 0;
    std::int64_t position = 12;
    while (position + 8 <= file_size) {
        unsigned char chunk[8];
        file_.seekg(position);
        if (!file_.read(reinterpret_cast<char*>(chunk), 8))
            break;
        const std::int64_t size = read_u32(chunk + 4);
        const std::int64_t body = position + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return fail("damaged format chunk");
            // Zeroed so a 16-byte chunk leaves the unread bytes at zero; at most 40 bytes are
            // read, and any longer body is passed over by the position step below.
            unsigned char fmt[40] = {};
            file_.read(reinterpret_cast<char*>(fmt), std::min<std::int64_t>(size, 40));
            if (!file_)
                return fail("damaged format chunk");
            tag = read_u16(fmt);
            channels = read_u16(fmt + 2);
            rate = read_u32(fmt + 4);
            // Bytes 8 to 11 are skipped; instead, the block alignment is checked later against
            // channels times sample size.
            block_align = read_u16(fmt + 12);
            bits = read_u16(fmt + 14);
            if (tag == kFormatExtensible) {
                if (size < 40)
                    return fail("damaged extensible format chunk");
                tag = read_u16(fmt + 24); // the first two bytes of the sub-format GUID
            }
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format)
                return fail("the data chunk comes before the format chunk");
            // Only the five tag and width pairs below are accepted; a tag of 1 with 8 bits, for
            // example, is refused.
            SampleFormat format;
            if (tag == kFormatPcm && bits == 16)
                format = SampleFormat::pcm16;
            else if (tag == kFormatPcm && bits == 24)
                format = SampleFormat::pcm24;
            else if (tag == kFormatPcm && bits == 32)
                format = SampleFormat::pcm32;
            else if (tag == kFormatFloat && bits == 32)
                format = SampleFormat::float32;
            else if (tag == kFormatFloat && bits == 64)
                format = SampleFormat::float64;
            else
                return fail("unsupported sample format (format " + std::to_string(tag) + ", " +
                            std::to_string(bits) + " bits)");
            if (channels == 0 || rate == 0)
                return fail("no channels or no sample rate");
            bytes_per_sample_ = bytes_of(format);
            // Stereo 24-bit needs 2 × 3 = 6; any other value would make frame counts from the data
            // size meaningless.
            if (block_align != channels * bytes_per_sample_)
                return fail("inconsistent block alignment");
            // A truncated file keeps the whole frames it has.
            const std::int64_t available = std::min(size, file_size - body);
            format_ = {static_cast<double>(rate), channels, format};
            // Example: a data chunk of 1000 bytes with only 700 bytes after its body, at block 6,
            // gives 116 frames; the 4 trailing bytes are ignored.
            frames_ = available / block_align;
            position_ = 0;
            file_.seekg(body);
            return true;
        }
        // Chunks are padded to an even length, so a 7-byte body puts the next chunk at body + 8.
        position = body + size + (size & 1);
    }
    return fail(have_format ? "no data chunk" : "no format chunk");
}

std::int64_t WavReader::read(double* interleaved, std::int64_t frames) {
    // Clamps to the frames left; interleaved must hold frames × channels doubles.
    frames = std::min(frames, frames_ - position_);
    if (frames <= 0)
        return 0;
    const std::int64_t samples = frames * format_.channels;
    std::vector<unsigned char> bytes(static_cast<size_t>(samples * bytes_per_sample_));
    file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Counts only whole frames from the bytes actually read, so a short read drops a partial frame
    // and position_ keeps counting whole frames.
    const std::int64_t got = file_.gcount() / (bytes_per_sample_ * format_.channels);
    for (std::int64_t i = 0; i < got * format_.channels; ++i)
        interleaved[i] =
            decode(&bytes[static_cast<size_t>(i * bytes_per_sample_)], format_.sample_format);
    position_ += got;
    return got;
}

bool WavWriter::open(const std::string& path, const AudioFormat& format, std::string& error) {
    path_ = path;
    format_ = format;
    // !(rate >= 1.0) also rejects NaN; channels and rate must fit the 16- and 32-bit header fields
    // that close writes.
    if (format.channels <= 0 || format.channels > 0xFFFF || !(format.sample_rate >= 1.0) ||
        format.sample_rate > 0xFFFFFFFFu) {
        error = "cannot write \"" + path + "\": unsupported channel count or sample rate";
        return false;
    }
    bytes_per_sample_ = bytes_of(format.sample_format);
    file_.open(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    data_bytes_ = 0;
    // The header is written again with the final sizes by close.
    std::string header(is_float(format.sample_format) ? 58 : 44, '\0');
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
    return static_cast<bool>(file_);
}

bool WavWriter::write(const double* interleaved, std::int64_t frames) {
    const std::int64_t samples = frames * format_.channels;
    // Refuses the whole block before writing anything, so the file keeps only complete blocks and
    // data_bytes_ stays within kMaxDataBytes.
    if (data_bytes_ + samples * bytes_per_sample_ > kMaxDataBytes)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(samples * bytes_per_sample_));
    for (std::int64_t i = 0; i < samples; ++i)
        encode(interleaved[i], format_.sample_format,
               &bytes[static_cast<size_t>(i * bytes_per_sample_)]);
    file_.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    data_bytes_ += samples * bytes_per_sample_;
    return static_cast<bool>(file_);
}

bool WavWriter::close(std::string& error) {
    const bool floating = is_float(format_.sample_format);
    const std::uint16_t block = static_cast<std::uint16_t>(format_.channels * bytes_per_sample_);
    std::string h = "RIFF";
    // A data chunk of odd length gets one zero byte: mono 24-bit with 3 frames is 9 bytes, so pad
    // is 1.
    const std::int64_t pad = data_bytes_ & 1;
    // The RIFF size counts everything after its own 8 bytes: 36 for PCM or 50 for float, plus data
    // and pad; 1000 bytes of PCM give 1036.
    put_u32(h, static_cast<std::uint32_t>((floating ? 50 : 36) + data_bytes_ + pad));
    h += "WAVEfmt ";
    put_u32(h, floating ? 18 : 16);
    put_u16(h, floating ? kFormatFloat : kFormatPcm);
    put_u16(h, static_cast<std::uint16_t>(format_.channels));
    put_u32(h, static_cast<std::uint32_t>(format_.sample_rate));
    put_u32(h, static_cast<std::uint32_t>(format_.sample_rate) * block);
    put_u16(h, block);
    put_u16(h, static_cast<std::uint16_t>(bytes_per_sample_ * 8));
    if (floating) {
        put_u16(h, 0); // no extension
        h += "fact";
        put_u32(h, 4);
        put_u32(h, static_cast<std::uint32_t>(data_bytes_ / block));
    }
    h += "data";
    put_u32(h, static_cast<std::uint32_t>(data_bytes_));
    // The pad must be written before the seek back, while the put position is still at the end of
    // the data.
    if (pad)
        file_.put('\0');
    file_.seekp(0);
    // h is exactly as long as the placeholder from open, so no sample bytes are overwritten.
    file_.write(h.data(), static_cast<std::streamsize>(h.size()));
    file_.close();
    // The stream state keeps failures from every earlier write, seek and close, so this one test
    // covers the whole file.
    if (!file_) {
        error = "cannot write \"" + path_ + "\"";
        return false;
    }
    return true;
}

} // namespace tovrin_host
