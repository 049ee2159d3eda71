/*
 * Reads and writes VST 3 preset files through the SDK's PresetFile, with bounds checks of its own
 * before any chunk is copied. Loading goes through read_file, which reads the whole file into
 * memory up to a size cap. It then calls read_preset, which checks the header, class ID, chunk
 * list and chunk bounds and copies out the component state and the optional controller state. It
 * then compares class IDs with the instance and calls load_state on fresh memory streams. Saving
 * runs preset_bytes, which composes the file in memory, then write_preset_file, which writes it
 * through a PartialFile and commits it. Every failure returns false with a one-line error naming
 * the preset.
 */
#include "hosting/preset_file.h"

#include "system/partial_file.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace tovrin_host {

namespace {

// Header: 'VST3', version (32 bits), class ID (32 ASCII hexadecimal digits), offset of the
// chunk list (64 bits); all numbers little-endian.
constexpr std::size_t kClassIdAt = 8;
constexpr std::size_t kClassIdSize = 32;
// 4 bytes of 'VST3', 4 of version, 32 of class ID and 8 of list offset make 48, so the list offset
// sits in bytes 40 to 47.
constexpr std::size_t kHeaderSize = 48;
// Larger files are refused rather than read into memory.
constexpr std::uintmax_t kMaxPresetBytes = 256u << 20;
// The most chunks a preset may list.
constexpr int kMaxChunks = 128;

// toString writes 32 digits and a terminating null; the zeroed buffer has room for both.
std::string hex_class_id(const FUID& id) {
    char text[kClassIdSize + 1] = {};
    id.toString(text);
    return text;
}

// Class IDs are compared in upper case, so lower-case digits in a file still match the instance's
// ID.
std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A stream holding a copy of bytes, positioned at the start.
struct StreamOf {
    // The bytes are copied into a growing stream. The seek back to 0 lets the plug-in read from
    // the first byte. The 256 MiB file cap keeps every chunk's size within int32.
    explicit StreamOf(const std::vector<char>& bytes) {
        int32 written = 0;
        stream->write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
    }
    // owned adopts the single reference of the new stream, so it is freed together with the
    // StreamOf.
    IPtr<MemoryStream> stream = owned(new MemoryStream);
};

bool read_file(const std::string& path, std::vector<char>& bytes, std::string& error) {
    const auto native = std::filesystem::u8path(path);
    std::error_code ec;
    // A missing path or a folder sets ec, and nothing is read.
    const std::uintmax_t size = std::filesystem::file_size(native, ec);
    if (ec) {
        error = "cannot read preset \"" + path + "\": " + ec.message();
        return false;
    }
    // The size is checked before the resize, so an oversized file never causes an allocation; the
    // message prints 256 MiB.
    if (size > kMaxPresetBytes) {
        error = "preset \"" + path + "\" is larger than " + std::to_string(kMaxPresetBytes >> 20) +
                " MiB";
        return false;
    }
    std::ifstream file(native, std::ios::binary);
    bytes.resize(static_cast<std::size_t>(size));
    // If the file holds fewer bytes than file_size reported by the time it is read, read fails and
    // this error is returned.
    if (!file || !file.read(bytes.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read preset \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace

bool read_preset(const std::vector<char>& bytes, const std::string& name, PresetContents& contents,
                 std::string& error) {
    const std::string label = "preset \"" + name + "\"";
    // The magic is tested before the length, so a short file of another kind is reported as not a
    // preset rather than as truncated.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "VST3", 4) != 0) {
        error = label + " is not a VST 3 preset";
        return false;
    }
    if (bytes.size() < kHeaderSize) {
        error = label + " is truncated";
        return false;
    }
    // The ID is bytes 8 to 39; any non-hexadecimal character among them rejects the file.
    contents.class_id.assign(bytes.data() + kClassIdAt, kClassIdSize);
    for (const char c : contents.class_id) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            error = label + " has no valid class ID";
            return false;
        }
    }
    contents.class_id = upper(contents.class_id);

    // A read-only stream over the caller's bytes: the SDK's reader only reads and seeks, and
    // every chunk it finds is checked against the file's size before it is copied.
    MemoryStream stream(const_cast<char*>(bytes.data()), static_cast<TSize>(bytes.size()));
    PresetFile preset(&stream);
    // The SDK parses the header and the list here; its entries are checked again below.
    if (!preset.readChunkList()) {
        error = label + " is truncated or damaged (no readable chunk list)";
        return false;
    }
    // The list as the header declares it: 'List', a count, then 20 bytes per chunk.
    const TSize size = static_cast<TSize>(bytes.size());
    TSize list_at = 0;
    int32 count = 0;
    // Copies the 8-byte list offset in host byte order, which is little-endian on x86_64 as the
    // format requires.
    std::memcpy(&list_at, bytes.data() + kHeaderSize - 8, 8);
    // The 4-byte entry count follows the 4-byte 'List' identifier.
    std::memcpy(&count, bytes.data() + list_at + 4, 4);
    // Each entry takes 20 bytes after the 8-byte list head. With size 1000 and list_at 900, (1000
    // - 900 - 8) / 20 = 4, so a count of 5 is refused; a count above 128 is refused regardless.
    if (count < 0 || count > kMaxChunks || (size - list_at - 8) / 20 < count) {
        error = label + " is truncated or damaged (its chunk list is cut short)";
        return false;
    }
    for (int32 i = 0; i < preset.getEntryCount(); ++i) {
        const PresetFile::Entry& e = preset.at(i);
        // Written as a subtraction so that offset plus size is never summed. With size 100 and
        // offset 90, a chunk of 20 fails because 20 > 10.
        if (e.offset < 0 || e.size < 0 || e.offset > size || e.size > size - e.offset) {
            error = label + " is truncated or damaged (a chunk lies outside the file)";
            return false;
        }
    }
    // Copies a chunk out of the caller's bytes; the loop above has already placed every entry
    // within them.
    const auto chunk = [&](const PresetFile::Entry& e) {
        const auto* first = bytes.data() + e.offset;
        return std::vector<char>(first, first + e.size);
    };
    const PresetFile::Entry* component = preset.getEntry(kComponentState);
    if (!component) {
        error = label + " holds no component state";
        return false;
    }
    contents.component_state = chunk(*component);
    // Cleared so that a reused contents keeps no controller state from an earlier preset.
    contents.controller_state.reset();
    if (const PresetFile::Entry* controller = preset.getEntry(kControllerState))
        contents.controller_state = chunk(*controller);
    return true;
}

bool preset_bytes(PluginInstance& instance, std::vector<char>& bytes, std::string& error) {
    MemoryStream component_state, controller_state;
    bool has_controller_state = false;
    if (!instance.save_state(component_state, controller_state, has_controller_state, error))
        return false;
    // Both states are rewound so that savePreset copies each from its first byte.
    component_state.seek(0, IBStream::kIBSeekSet, nullptr);
    controller_state.seek(0, IBStream::kIBSeekSet, nullptr);
    MemoryStream file;
    if (!PresetFile::savePreset(&file, instance.class_id(), &component_state,
                                has_controller_state ? &controller_state : nullptr)) {
        error = "cannot compose a preset of plug-in \"" + instance.class_name() + "\"";
        return false;
    }
    bytes.assign(file.getData(), file.getData() + file.getSize());
    return true;
}

bool write_preset_file(const std::vector<char>& bytes, const std::string& path,
                       std::string& error) {
    // The bytes go to partial.path(), and only commit puts them at path.
    PartialFile partial(path);
    {
        // The stream lives in its own block so that it is closed before commit moves the file.
        std::ofstream file(std::filesystem::u8path(partial.path()),
                           std::ios::binary | std::ios::trunc);
        // The flush is checked so that a write failure still held in the buffer is reported here
        // rather than lost at close.
        if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !file.flush()) {
            error = "cannot write \"" + path + "\"";
            return false;
        }
    }
    return partial.commit(error);
}

bool save_preset(PluginInstance& instance, const std::string& path, std::string& error) {
    std::vector<char> bytes;
    // Short-circuits: no file is written when composing the preset fails.
    return preset_bytes(instance, bytes, error) && write_preset_file(bytes, path, error);
}

bool load_preset(PluginInstance& instance, const std::string& path, std::string& error) {
    std::vector<char> bytes;
    PresetContents contents;
    // The path doubles as the name that errors use.
    if (!read_file(path, bytes, error) || !read_preset(bytes, path, contents, error))
        return false;
    const std::string ours = upper(hex_class_id(instance.class_id()));
    if (contents.class_id != ours) {
        error = "preset \"" + path + "\" is for class " + contents.class_id +
                ", not for plug-in \"" + instance.class_name() + "\" (class " + ours + ")";
        return false;
    }
    StreamOf component(contents.component_state);
    // With no controller chunk, load_state gets nullptr for the controller stream.
    if (!contents.controller_state)
        return instance.load_state(*component.stream, nullptr, error);
    // Both StreamOf objects stay alive until load_state returns, since it reads from their
    // streams.
    StreamOf controller(*contents.controller_state);
    return instance.load_state(*component.stream, controller.stream.get(), error);
}

} // namespace tovrin_host
