// Any bytes as a controller state. Refused or accepted, the controller must stay usable, and
// what it saves afterwards is empty or the 9-byte form it reads back unchanged.
#include "fuzz_plugin.h"

#include <cstdint>

using namespace Steinberg;
using namespace tovrin::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Controller& controller = tovrin::fuzz::controller();
    controller.c->saveSize(300, 500);
    auto* before = new MemoryStream;
    controller.c->getState(before);

    MemoryStream* state = streamOf(data, size);
    const bool accepted = controller.c->setState(state) == kResultOk;
    state->release();
    auto* after = new MemoryStream;
    check(controller.c->getState(after) == kResultOk, "getState succeeds");
    if (!accepted) {
        check(bytesOf(before) == bytesOf(after), "a refused state changes nothing");
    }
    check(after->getSize() == 0 || after->getSize() == 9, "empty or 9 bytes");

    auto* again = new MemoryStream;
    after->seek(0, IBStream::kIBSeekSet, nullptr);
    check(controller.c->setState(after) == kResultOk, "own state accepted");
    controller.c->getState(again);
    check(bytesOf(after) == bytesOf(again) || after->getSize() == 0, "own state read back");
    before->release();
    after->release();
    again->release();
    return 0;
}
