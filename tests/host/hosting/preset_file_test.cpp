// Reading .vstpreset bytes: what a complete preset yields, and how damaged or foreign-looking
// bytes are refused with one line.
#include "hosting/preset_file.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace tovrin_host;

namespace {

using Bytes = std::vector<char>;

// A fixed class ID whose 32 hex digits come back unchanged in the class ID the reader reports, as
// checked below.
const FUID kClass(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);

// A memory stream filled with the given bytes and rewound, so the preset writer reads them from
// the start.
struct StreamOf : MemoryStream {
    explicit StreamOf(const Bytes& bytes) {
        // write takes a non-const buffer, hence the cast; the seek back to 0 is needed because
        // writing leaves the position at the end.
        write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), nullptr);
        seek(0, kIBSeekSet, nullptr);
    }
};

// A preset as the SDK's writer lays it out; without controller bytes, no controller chunk.
Bytes preset(const Bytes& component, const Bytes* controller) {
    StreamOf component_stream(component);
    // Stays null without controller bytes, so savePreset gets a null stream and writes no
    // controller chunk.
    std::unique_ptr<StreamOf> controller_stream;
    if (controller)
        controller_stream = std::make_unique<StreamOf>(*controller);
    MemoryStream file;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(PresetFile::savePreset(&file, kClass, &component_stream, controller_stream.get()));
    return Bytes(file.getData(), file.getData() + file.getSize());
}

// The offset of the chunk list, from the header.
std::int64_t list_offset(const Bytes& bytes) {
    std::int64_t offset = 0;
    // Bytes 40 to 47 of the header hold the list offset, after the 4-byte tag, the 4-byte version
    // and the 32 characters of the class ID.
    std::memcpy(&offset, bytes.data() + 40, 8);
    return offset;
}

} // namespace

TEST(PresetFile, ReadsBothChunksAndTheClassId) {
    const Bytes component{2, 0, 0, 0, 1, 2, 3};
    const Bytes controller{1, 9};
    PresetContents contents;
    std::string error;
    ASSERT_TRUE(read_preset(preset(component, &controller), "p", contents, error)) << error;
    EXPECT_EQ(contents.class_id, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(contents.component_state, component);
    ASSERT_TRUE(contents.controller_state);
    EXPECT_EQ(*contents.controller_state, controller);

    // An empty controller state is a chunk of its own; no controller state is none.
    const Bytes empty;
    ASSERT_TRUE(read_preset(preset(component, &empty), "p", contents, error)) << error;
    ASSERT_TRUE(contents.controller_state);
    EXPECT_TRUE(contents.controller_state->empty());
    ASSERT_TRUE(read_preset(preset(component, nullptr), "p", contents, error)) << error;
    EXPECT_FALSE(contents.controller_state);
}

TEST(PresetFile, RefusesDamagedBytesWithOneLine) {
    const Bytes controller{1};
    const Bytes good = preset({2, 0, 0, 0}, &controller);
    const auto edited = [&](const std::function<void(Bytes&)>& edit) {
        // Each case starts from a fresh copy of the good file, so one case's edit never reaches
        // another.
        Bytes bytes = good;
        edit(bytes);
        return bytes;
    };
    const struct {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "is not a VST 3 preset"},
        {"garbage", Bytes(100, 'x'), "is not a VST 3 preset"},
        {"header cut", Bytes(good.begin(), good.begin() + 30), "is truncated"},
        {"list cut", Bytes(good.begin(), good.end() - 20), "truncated"},
        {"class ID not hexadecimal", edited([](Bytes& b) { b[12] = 'z'; }), "no valid class ID"},
        {"list offset beyond the end", edited([](Bytes& b) { b[41] = 0x7F; }),
         "truncated or damaged"},
        {"chunk beyond the end", edited([](Bytes& b) {
             // The list begins with 8 bytes of ID and count, each entry with a 4-byte ID and an
             // 8-byte offset, so this is the first byte of the first chunk's size.
             b[static_cast<std::size_t>(list_offset(b)) + 8 + 4 + 8] = 0x7F; // first chunk's size
         }),
         "outside the file"},
        {"chunk before the start", edited([](Bytes& b) {
             // Offset 7 within the first entry's 8-byte offset field, which the existing comment
             // says makes the offset negative.
             b[static_cast<std::size_t>(list_offset(b)) + 8 + 4 + 7] = char(0x80); // negative
         }),
         "outside the file"},
        {"no component chunk", edited([](Bytes& b) {
             // The first entry's four-letter ID is overwritten, so no chunk is recognised as the
             // component state.
             std::memcpy(&b[static_cast<std::size_t>(list_offset(b)) + 8], "Xomp", 4);
         }),
         "holds no component state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PresetContents contents;
        std::string error;
        EXPECT_FALSE(read_preset(c.bytes, "p.vstpreset", contents, error));
        // Every refusal names the file in quotes and stays on one line, whatever the cause.
        EXPECT_NE(error.find("preset \"p.vstpreset\" "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}
