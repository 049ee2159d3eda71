#include "audio/wav_file.h"

#include "audio/pcm_samples.h"
#include "audio/wav_layout.h"
#include "system/interruption.h"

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
void put_u64(std::string& out, std::uint64_t v) {
    put_u32(out, static_cast<std::uint32_t>(v));
    put_u32(out, static_cast<std::uint32_t>(v >> 32));
}

bool is_float(SampleFormat format) {
    return format == SampleFormat::float32 || format == SampleFormat::float64;
}

double decode(const unsigned char* p, SampleFormat format) {
    switch (format) {
    case SampleFormat::pcm16:
        return static_cast<std::int16_t>(read_u16(p)) / 32768.0;
    case SampleFormat::pcm24: {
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
    for (int i = 0; i < bytes_per_sample(format); ++i)
        p[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}
} // namespace

bool WavReader::open(const std::string& path, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = "cannot read \"" + path + "\": " + why;
        file_.close();
        return false;
    };
    file_.open(std::filesystem::u8path(path), std::ios::binary);
    if (!file_)
        return fail("no such file or not readable");
    WavLayout layout;
    std::string why;
    if (!read_wav_layout(file_, layout, why))
        return fail(why);
    SampleFormat format;
    const std::uint16_t tag = layout.tag, bits = layout.bits;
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
    if (layout.channels == 0 || layout.sample_rate == 0)
        return fail("no channels or no sample rate");
    bytes_per_sample_ = bytes_per_sample(format);
    if (layout.block_align != layout.channels * bytes_per_sample_)
        return fail("inconsistent block alignment");
    // A truncated file keeps the whole frames it has.
    format_ = {static_cast<double>(layout.sample_rate), layout.channels, format};
    frames_ = layout.available_bytes / layout.block_align;
    position_ = 0;
    file_.clear();
    file_.seekg(layout.data_offset);
    return true;
}

std::int64_t WavReader::read(double* interleaved, std::int64_t frames) {
    frames = std::min(frames, frames_ - position_);
    if (frames <= 0)
        return 0;
    const std::int64_t samples = frames * format_.channels;
    std::vector<unsigned char> bytes(static_cast<size_t>(samples * bytes_per_sample_));
    file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
    if (format.channels <= 0 || format.channels > 0xFFFF || !(format.sample_rate >= 1.0) ||
        format.sample_rate > 0xFFFFFFFFu) {
        error = "cannot write \"" + path + "\": unsupported channel count or sample rate";
        return false;
    }
    bytes_per_sample_ = bytes_per_sample(format.sample_format);
    file_.open(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    data_bytes_ = 0;
    // The header is written again with the final sizes by close.
    const std::string h = header();
    file_.write(h.data(), static_cast<std::streamsize>(h.size()));
    return static_cast<bool>(file_);
}

bool WavWriter::write(const double* interleaved, std::int64_t frames) {
    if (interrupt_requested())
        return false;
    const std::int64_t samples = frames * format_.channels;
    buffer_.resize(static_cast<size_t>(samples * bytes_per_sample_));
    for (std::int64_t i = 0; i < samples; ++i)
        encode(interleaved[i], format_.sample_format,
               &buffer_[static_cast<size_t>(i * bytes_per_sample_)]);
    file_.write(reinterpret_cast<const char*>(buffer_.data()),
                static_cast<std::streamsize>(buffer_.size()));
    data_bytes_ += samples * bytes_per_sample_;
    return static_cast<bool>(file_);
}

// RIFF or RF64 (EBU Tech 3306): "RIFF" WAVE, a 28-byte JUNK chunk that becomes the ds64 chunk
// of an RF64 file, fmt (18 bytes and a fact chunk for float, 16 for PCM), data. The 32-bit
// sizes of an RF64 file are all ones and the true ones are in ds64.
std::string WavWriter::header() const {
    const bool floating = is_float(format_.sample_format);
    const std::uint16_t block = static_cast<std::uint16_t>(format_.channels * bytes_per_sample_);
    const std::int64_t frames = data_bytes_ / block;
    const std::int64_t pad = data_bytes_ & 1;
    const std::int64_t header_bytes = floating ? 94 : 80;
    const std::int64_t riff_size = header_bytes - 8 + data_bytes_ + pad;
    const bool rf64 = riff_size > largest_riff_;
    const auto size32 = [&](std::int64_t size) {
        return rf64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
    };
    std::string h = rf64 ? "RF64" : "RIFF";
    put_u32(h, size32(riff_size));
    h += rf64 ? "WAVEds64" : "WAVEJUNK";
    put_u32(h, 28);
    put_u64(h, rf64 ? static_cast<std::uint64_t>(riff_size) : 0);
    put_u64(h, rf64 ? static_cast<std::uint64_t>(data_bytes_) : 0);
    put_u64(h, rf64 ? static_cast<std::uint64_t>(frames) : 0);
    put_u32(h, 0); // no table of other chunk sizes
    h += "fmt ";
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
        put_u32(h, size32(frames));
    }
    h += "data";
    put_u32(h, size32(data_bytes_));
    return h;
}

bool WavWriter::close(std::string& error) {
    if (data_bytes_ & 1)
        file_.put('\0');
    const std::string h = header();
    file_.seekp(0);
    file_.write(h.data(), static_cast<std::streamsize>(h.size()));
    file_.close();
    if (!file_) {
        error = "cannot write \"" + path_ + "\"";
        return false;
    }
    return true;
}

} // namespace tovrin_host
