/*
 * Finds the sample data of a WAV-family file from its headers, without decoding any samples.
 * read_wav_layout looks at the first 16 bytes and sends Wave64 files to read_wave64, and RIFF,
 * RF64 and BW64 files to read_riff. Both walk the chunks, using read_format for the format chunk
 * and found_data to record where the data lies and how much of it the file holds.
 * truncation_warning builds on that layout to compare the frames the header promises with those
 * present.
 */
#include "audio/wav_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tovrin_host {

namespace {
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kSizeInDs64 = 0xFFFFFFFF; // an RF64 chunk size kept in the ds64 chunk

// The tail every Wave64 chunk name after "fmt " and "data" shares, and the file's own names.
constexpr unsigned char kWave64Tail[12] = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1,
                                           0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
constexpr unsigned char kWave64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                           0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};

std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int64_t i64(const unsigned char* p) {
    const std::uint64_t v = u32(p) | (static_cast<std::uint64_t>(u32(p + 4)) << 32);
    // Values beyond INT64_MAX are clamped, so a size never turns negative.
    return v > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(v);
}

bool read_at(std::istream& file, std::int64_t position, unsigned char* bytes, std::int64_t count) {
    // Clears the end-of-file and fail flags first; otherwise a stream that once read past its end
    // would refuse the seek and every later read.
    file.clear();
    file.seekg(position);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes), count));
}

bool is_wave64_name(const unsigned char* name, const char* four) {
    return std::memcmp(name, four, 4) == 0 && std::memcmp(name + 4, kWave64Tail, 12) == 0;
}

// The format chunk's body of size bytes at position.
bool read_format(std::istream& file, std::int64_t position, std::int64_t size, WavLayout& layout,
                 std::string& why) {
    unsigned char fmt[40] = {};
    if (size < 16 || !read_at(file, position, fmt, std::min<std::int64_t>(size, 40))) {
        why = "damaged format chunk";
        return false;
    }
    layout.tag = u16(fmt);
    layout.channels = u16(fmt + 2);
    layout.sample_rate = u32(fmt + 4);
    layout.block_align = u16(fmt + 12);
    layout.bits = u16(fmt + 14);
    if (layout.tag == kFormatExtensible) {
        if (size < 40) {
            why = "damaged extensible format chunk";
            return false;
        }
        layout.tag = u16(fmt + 24); // the first two bytes of the sub-format GUID
    }
    return true;
}

bool found_data(std::int64_t body, std::int64_t size, std::int64_t file_size, bool have_format,
                WavLayout& layout, std::string& why) {
    if (!have_format) {
        why = "the data chunk comes before the format chunk";
        return false;
    }
    layout.data_offset = body;
    layout.promised_bytes = size;
    // Clamped at 0 when the body starts past the end: a size of 1000 with 300 bytes left gives
    // 300, and with none left gives 0.
    layout.available_bytes = std::max<std::int64_t>(0, std::min(size, file_size - body));
    return true;
}

bool read_wave64(std::istream& file, std::int64_t file_size, WavLayout& layout, std::string& why) {
    bool have_format = false;
    std::int64_t position = 40; // after the riff name, its size and the wave name
    while (position + 24 <= file_size) {
        unsigned char chunk[24];
        if (!read_at(file, position, chunk, 24))
            break;
        const std::int64_t size = i64(chunk + 16); // including these 24 bytes
        // A size under 24 could not even hold the chunk's own header.
        if (size < 24) {
            why = "damaged chunk size";
            return false;
        }
        const std::int64_t body = position + 24;
        if (is_wave64_name(chunk, "fmt ")) {
            if (!read_format(file, body, size - 24, layout, why))
                return false;
            have_format = true;
        } else if (is_wave64_name(chunk, "data")) {
            return found_data(body, size - 24, file_size, have_format, layout, why);
        }
        // A chunk claiming more than the whole file ends the walk, which is then reported as a
        // missing chunk.
        if (size > file_size)
            break;
        // Chunks start on 8-byte boundaries, so a size of 30 advances the position by 32.
        position += (size + 7) / 8 * 8;
    }
    why = have_format ? "no data chunk" : "no format chunk";
    return false;
}

bool read_riff(std::istream& file, std::int64_t file_size, bool rf64, WavLayout& layout,
               std::string& why) {
    bool have_format = false;
    // -1 means no ds64 chunk has been seen yet; a ds64 chunk must come before the data chunk to be
    // used.
    std::int64_t ds64_data = -1;
    std::int64_t position = 12;
    while (position + 8 <= file_size) {
        unsigned char chunk[8];
        if (!read_at(file, position, chunk, 8))
            break;
        std::int64_t size = u32(chunk + 4);
        const std::int64_t body = position + 8;
        if (std::memcmp(chunk, "ds64", 4) == 0) {
            unsigned char ds64[24];
            if (size < 24 || !read_at(file, body, ds64, 24)) {
                why = "damaged ds64 chunk";
                return false;
            }
            // Only the 64-bit value at offset 8 of the ds64 body is kept, as the data size.
            ds64_data = i64(ds64 + 8);
        } else if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!read_format(file, body, size, layout, why))
                return false;
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only RF64 and BW64 take the all-ones size as deferring to ds64; in a plain RIFF file
            // it is used as written.
            if (rf64 && size == kSizeInDs64) {
                if (ds64_data < 0) {
                    why = "no ds64 chunk";
                    return false;
                }
                size = ds64_data;
            }
            return found_data(body, size, file_size, have_format, layout, why);
        }
        // Odd sizes are padded by one byte, so a 7-byte body moves on by 8.
        position = body + size + (size & 1);
    }
    why = have_format ? "no data chunk" : "no format chunk";
    return false;
}

// Seconds as a person reads them: three figures, at most two decimals.
std::string seconds_text(double seconds) {
    char text[32];
    // Ten seconds or more get one decimal and less get two: 20 gives "20.0" and 0.6875 gives
    // "0.69".
    std::snprintf(text, sizeof text, seconds >= 10.0 ? "%.1f" : "%.2f", seconds);
    return text;
}
} // namespace

bool read_wav_layout(std::istream& file, WavLayout& layout, std::string& why) {
    // Reset so no field from an earlier call survives a failure.
    layout = {};
    file.clear();
    file.seekg(0, std::ios::end);
    const std::int64_t file_size = file.tellg();
    unsigned char head[16];
    // Needs 16 bytes even for RIFF, so a shorter file is "not a WAV file"; tellg gives -1 when the
    // stream cannot report a position.
    if (file_size < 0 || !read_at(file, 0, head, 16)) {
        why = "not a WAV file";
        return false;
    }
    // The full 16-byte Wave64 name is compared before trying the four-letter RIFF forms.
    if (std::memcmp(head, kWave64Riff, 16) == 0)
        return read_wave64(file, file_size, layout, why);
    const bool riff = std::memcmp(head, "RIFF", 4) == 0;
    const bool rf64 = std::memcmp(head, "RF64", 4) == 0 || std::memcmp(head, "BW64", 4) == 0;
    if (!(riff || rf64) || std::memcmp(head + 8, "WAVE", 4) != 0) {
        why = "not a WAV file";
        return false;
    }
    return read_riff(file, file_size, rf64, layout, why);
}

std::string truncation_warning(const std::string& path) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    WavLayout layout;
    std::string why;
    // Gives an empty string for anything unreadable or not WAV-family, and when block alignment or
    // rate is zero, so the divisions below never see zero.
    if (!file || !read_wav_layout(file, layout, why) || layout.block_align == 0 ||
        layout.sample_rate == 0)
        return {};
    // Both sides count whole frames: 1000 bytes promised and 999 held at block 6 both give 166, so
    // there is no warning.
    const std::int64_t promised = layout.promised_bytes / layout.block_align;
    const std::int64_t held = layout.available_bytes / layout.block_align;
    if (held >= promised)
        return {};
    std::string says = seconds_text(static_cast<double>(promised) / layout.sample_rate) + " s";
    std::string holds = seconds_text(static_cast<double>(held) / layout.sample_rate) + " s";
    // When rounding hides the gap, frame counts are shown instead: 44100 frames promised and 44099
    // held at 44100 Hz both read "1.00 s".
    if (says == holds) {
        says = std::to_string(promised) + " frames";
        holds = std::to_string(held) + " frames";
    }
    return "\"" + path + "\": the header says " + says + ", the file holds " + holds +
           ": truncated?";
}

} // namespace tovrin_host
