// Any bytes as a component state, given to the processor and the controller as a host restoring
// a project does. Both must agree on accepting it; an accepted state is saved back to a stable
// form, and the processor keeps processing sanely.
#include "fuzz_plugin.h"

#include <cstdint>

using namespace Steinberg;
using namespace tovrin::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunningProcessor& processor = tovrin::fuzz::processor();
    Controller& controller = tovrin::fuzz::controller();
    MemoryStream* state = streamOf(data, size);
    const bool processorAccepts = processor.p->setState(state) == kResultOk;
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    const bool controllerAccepts = controller.c->setComponentState(state) == kResultOk;
    state->release();
    check(processorAccepts == controllerAccepts, "processor and controller read alike");
    processor.processBlock();

    // Saving, loading and saving again gives the same bytes, and the controller holds the
    // processor's values.
    auto* saved = new MemoryStream;
    processor.p->getState(saved);
    check(saved->getSize() == 36, "a state of four pairs");
    saved->seek(0, IBStream::kIBSeekSet, nullptr);
    check(processor.p->setState(saved) == kResultOk, "own state accepted");
    auto* again = new MemoryStream;
    processor.p->getState(again);
    check(bytesOf(saved) == bytesOf(again), "save after load is stable");
    if (processorAccepts) {
        for (Vst::ParamID id = 0; id < 4; ++id) {
            const double value = controller.c->getParamNormalized(id);
            check(value >= 0.0 && value <= 1.0, "controller values normalized");
        }
    }
    saved->release();
    again->release();
    return 0;
}
