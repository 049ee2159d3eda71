// The check before any work: outputs over inputs, over each other and presets over other files
// are refused in one line naming the paths; the rest passes.
#include "commands/output_check.h"

#include "audio/audio_fixture.h"

#include <fstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;

// Each case plans inputs, outputs and presets, in that order inside PlannedFiles, and lists the
// path texts the error must contain. An empty list means the plan must pass.
TEST(OutputCheck, RefusesWhatWouldReplaceAnInputOrAnotherOutput) {
    TempFolder folder;
    const auto at = [&](const char* name) { return folder.file(name); };
    // in.wav holds known text, so a check that wrote to or truncated it would fail the content
    // check at the end.
    std::ofstream(std::filesystem::u8path(at("in.wav"))) << "recording";
    // This existing preset lets "preset over a preset" pass, while a preset aimed at in.wav must
    // be refused.
    std::ofstream(std::filesystem::u8path(at("old.vstpreset"))) << "VST3 and the rest";
    const struct {
        const char* what;
        PlannedFiles files;
        std::vector<std::string> named; // empty: passes
    } cases[] = {
        {"render into a new file", {{at("in.wav")}, {at("out.wav")}, {}}, {}},
        {"render over its input", {{at("in.wav")}, {at("./in.wav")}, {}}, {"in.wav", "./in.wav"}},
        {"report over a track",
         {{at("ref.wav"), at("in.wav")}, {at("x/../in.wav")}, {}},
         {"in.wav", "x/../in.wav"}},
        {"two outputs in one file",
         {{at("in.wav")}, {at("out.wav"), at("./out.wav")}, {}},
         {"out.wav", "./out.wav"}},
        {"preset over a render", {{at("in.wav")}, {at("out.wav")}, {at("out.wav")}}, {"out.wav"}},
        {"preset over a recording", {{}, {}, {at("in.wav")}}, {"in.wav", "not a preset"}},
        {"preset over a preset", {{}, {}, {at("old.vstpreset")}}, {}},
        {"preset over the preset it started from",
         {{at("old.vstpreset")}, {}, {at("old.vstpreset")}},
         {}},
        {"render over the preset it loads",
         {{at("old.vstpreset")}, {at("old.vstpreset")}, {}},
         {"old.vstpreset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The result must be true exactly when no name is expected. The error is printed on a
        // mismatch.
        EXPECT_EQ(check_planned_files(c.files, error), c.named.empty()) << error;
        for (const std::string& name : c.named)
            EXPECT_NE(error.find(name), std::string::npos) << error;
        // Every refusal stays on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // After all cases, in.wav still reads "recording", so checking left the input untouched.
    std::ifstream kept(std::filesystem::u8path(at("in.wav")));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "recording");
}
