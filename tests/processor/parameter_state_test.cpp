// The component state bytes: writer, reader and the processor's use of them.
#include "processor_fixture.h"

#include "processor/parameter_state.h"

#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace tovrin;
using namespace tovrin::testing;

namespace {

// Reads the stream as little-endian 32-bit words whatever the machine's byte order; bytes past the
// last multiple of 4 are ignored.
std::vector<std::uint32_t> words_of(MemoryStream* s) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(s->getSize()) / 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(s->getData());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The top byte is widened to 32 bits before the shift by 24, so a high bit cannot land in
        // an int's sign bit.
        words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                   static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
    }
    return words;
}

} // namespace

TEST(ParameterState, EncodingAndDecoding) {
    struct {
        double value;
        std::uint32_t word;
    } cases[] = {{0.0, 0},           {0.5, 2147483647}, {1.0, 4294967295u}, {1.5, 4294967295u},
                 {NAN, 4294967295u}, {-0.25, 0},        {0.25, 1073741823}};
    // Expected mapping: values are limited to 0 … 1 and scaled by 4294967295 with truncation, so
    // 0.5 gives 2147483647 and 0.25 gives 1073741823; NaN maps to the top word.
    for (const auto& c : cases) {
        EXPECT_EQ(c.word, encode_normalized(c.value)) << c.value;
    }
    // 2147483647 / 4294967295 is just under 0.5, and encoding it again gives back the same word.
    EXPECT_EQ(0.4999999998835847, decode_normalized(2147483647));
    EXPECT_EQ(2147483647u, encode_normalized(decode_normalized(2147483647)));
    EXPECT_EQ(1.0, decode_normalized(4294967295u));
    EXPECT_EQ(0.0, decode_normalized(0));
}

TEST(ParameterState, DefaultStateIs36Bytes) {
    ProcessorHandle p;
    ASSERT_EQ(kResultOk, p->initialize(nullptr));
    auto* s = new MemoryStream;
    ASSERT_EQ(kResultOk, p->getState(s));
    EXPECT_EQ(36, s->getSize());
    // Nine words: version 2, then (ID, value) pairs in ID order holding the defaults bypass 0,
    // offset 0.5, fine 0.5, gain 1.0.
    EXPECT_EQ((std::vector<std::uint32_t>{2, 0, 0, 1, 2147483647, 2, 2147483647, 3, 4294967295u}),
              words_of(s));
    s->release();
}

TEST(ParameterState, ReaderAcceptsAndRejects) {
    struct {
        const char* what;
        std::vector<std::uint32_t> words;
        bool accepted;
        std::vector<double> result; // starting from {0.1, 0.2, 0.3, 0.4}
    } cases[] = {
        {"empty", {}, false, {0.1, 0.2, 0.3, 0.4}},
        {"version 1", {1, 0, 0}, false, {0.1, 0.2, 0.3, 0.4}},
        {"version 3", {3, 0, 0}, false, {0.1, 0.2, 0.3, 0.4}},
        {"version only", {2}, true, {0.1, 0.2, 0.3, 0.4}},
        {"any order, later wins",
         {2, 3, 0, 1, 4294967295u, 3, 4294967295u},
         true,
         {0.1, 1.0, 0.3, 1.0}},
        {"unknown ID skipped", {2, 9, 0, 2, 0}, true, {0.1, 0.2, 0.0, 0.4}},
        {"unpaired ID dropped", {2, 0, 4294967295u, 1}, true, {1.0, 0.2, 0.3, 0.4}},
    };
    // Rejected states and a bare version leave the values alone; pairs may come in any order, a
    // later pair for an ID wins, an unknown ID's value is skipped and a trailing lone ID is
    // dropped.
    for (const auto& c : cases) {
        std::vector<double> values{0.1, 0.2, 0.3, 0.4};
        MemoryStream* s = state_stream(c.words);
        EXPECT_EQ(c.accepted, read_parameter_state(s, values)) << c.what;
        EXPECT_EQ(c.result, values) << c.what;
        s->release();
    }
    std::vector<double> values{0.1};
    // A null stream is refused before anything is read.
    EXPECT_FALSE(read_parameter_state(nullptr, values));
    // Two bytes: shorter than the version.
    auto* short_stream = new MemoryStream;
    // Two bytes cannot hold the 4-byte version word, so the read fails.
    short_stream->write(const_cast<char*>("\x02\x00"), 2, nullptr);
    short_stream->seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_FALSE(read_parameter_state(short_stream, values));
    short_stream->release();
    write_parameter_state(nullptr, values); // no stream: nothing happens
}

TEST(ParameterState, ProcessorRoundTripKeepsUnnamedParameters) {
    ProcessorHandle p;
    start(p.p);
    FakeChanges changes;
    // Gain 1.7 lies above the range and is saved as 1.0, the top word; offset 0.25 saves as
    // 1073741823.
    changes.set(kGain, 1.7).set(kOffset, 0.25).set(kBypass, 1.0);
    settle(p.p, changes);

    // Values from parameter changes are saved limited to 0 … 1.
    auto* saved = new MemoryStream;
    ASSERT_EQ(kResultOk, p->getState(saved));
    EXPECT_EQ((std::vector<std::uint32_t>{2, 0, 4294967295u, 1, 1073741823, 2, 2147483647, 3,
                                          4294967295u}),
              words_of(saved));

    // A state naming only the gain leaves bypass, offset and fine where they were.
    MemoryStream* partial = state_stream({2, 3, 0});
    // Version 2 with one pair setting gain (ID 3) to 0: only the last word of the next save
    // changes.
    ASSERT_EQ(kResultOk, p->setState(partial));
    partial->release();
    auto* after = new MemoryStream;
    ASSERT_EQ(kResultOk, p->getState(after));
    EXPECT_EQ((std::vector<std::uint32_t>{2, 0, 4294967295u, 1, 1073741823, 2, 2147483647, 3, 0}),
              words_of(after));

    // A rejected state changes nothing and starts no fade.
    MemoryStream* bad = state_stream({3, 3, 4294967295u});
    // Version 3 and a null stream are both refused by setState with kResultFalse, while getState
    // with no stream reports kInvalidArgument.
    EXPECT_EQ(kResultFalse, p->setState(bad));
    EXPECT_EQ(kResultFalse, p->setState(nullptr));
    EXPECT_EQ(kInvalidArgument, p->getState(nullptr));
    bad->release();

    // Restoring the first save brings bypass back on.
    saved->seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(kResultOk, p->setState(saved));
    // 4800 silent frames let any fade started by the restore end before the impulse is sent.
    run(p.p, std::vector<double>(4800));
    const auto out = run(p.p, impulse(1000, 10));
    // The impulse at frame 10 appears at 10 + 528, the 48000 Hz latency, at full level.
    EXPECT_EQ(1.0, out[538]) << "bypass: the latency at unity gain";
    saved->release();
    after->release();
}
