// Any bytes as a .vstpreset file: the reader either refuses them with one line or yields chunks
// that lie within them; the chunks then go to our processor and controller as a host loading the
// preset would give them.
#include "fuzz_plugin.h"
#include "hosting/preset_file.h"

#include <cstdint>

using namespace Steinberg;
using namespace tovrin::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);
    tovrin_host::PresetContents contents;
    std::string error;
    if (!tovrin_host::read_preset(bytes, "fuzz", contents, error)) {
        check(!error.empty() && error.find('\n') == std::string::npos, "one-line error");
        return 0;
    }
    check(contents.class_id.size() == 32, "a class ID of 32 digits");
    check(contents.component_state.size() <= size, "component state within the file");
    check(!contents.controller_state || contents.controller_state->size() <= size,
          "controller state within the file");

    RunningProcessor& processor = tovrin::fuzz::processor();
    Controller& controller = tovrin::fuzz::controller();
    MemoryStream* component =
        streamOf(contents.component_state.data(), contents.component_state.size());
    if (processor.p->setState(component) == kResultOk) {
        component->seek(0, IBStream::kIBSeekSet, nullptr);
        check(controller.c->setComponentState(component) == kResultOk, "read alike");
    }
    component->release();
    if (contents.controller_state) {
        MemoryStream* state =
            streamOf(contents.controller_state->data(), contents.controller_state->size());
        controller.c->setState(state);
        state->release();
    }
    processor.processBlock();
    return 0;
}
