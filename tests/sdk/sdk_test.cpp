// Proves the VST 3 SDK library links and behaves on this target.
#include <gtest/gtest.h>

#include "base/source/fstreamer.h"
#include "pluginterfaces/base/funknown.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;

TEST(Sdk, ClassIdWordsAndStreamRoundTrip) {
    // The four 32-bit words print as 32 hex digits in order, so text needs 33 chars for the
    // terminator.
    FUID id(0xE17D4779, 0x550E4A5B, 0x9B35DC45, 0xD320595F);
    char text[33] = {};
    id.toString(text);
    EXPECT_STREQ("E17D4779550E4A5B9B35DC45D320595F", text);

    // The stream is reference counted and released once at the end.
    auto* stream = new MemoryStream;
    IBStreamer writer(stream, kLittleEndian);
    EXPECT_TRUE(writer.writeInt32u(0x01020304u));
    // The write left the position after the four bytes, so it is moved back to 0 before reading.
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    uint32 back = 0;
    IBStreamer reader(stream, kLittleEndian);
    EXPECT_TRUE(reader.readInt32u(back));
    EXPECT_EQ(0x01020304u, back);
    EXPECT_EQ(4, stream->getSize());
    stream->release();
}
