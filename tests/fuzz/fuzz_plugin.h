// Shared by the fuzz targets: our processor and controller as a host drives them, and a check
// that stops the run when a promise is broken.
#pragma once

#include "controller/plugin_controller.h"
#include "processor/plugin_processor.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tovrin::fuzz {

inline void check(bool promise, const char* what) {
    if (!promise) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A stream holding a copy of bytes, positioned at the start; released by its owner.
inline Steinberg::MemoryStream* streamOf(const void* data, std::size_t size) {
    auto* stream = new Steinberg::MemoryStream;
    stream->write(const_cast<void*>(data), static_cast<Steinberg::int32>(size), nullptr);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

inline std::vector<unsigned char> bytesOf(Steinberg::MemoryStream* stream) {
    return std::vector<unsigned char>(stream->getData(), stream->getData() + stream->getSize());
}

// The component state of the default values.
inline const std::vector<unsigned char>& defaultState() {
    static const std::vector<unsigned char> bytes = [] {
        auto* p = new PluginProcessor;
        p->initialize(nullptr);
        auto* stream = new Steinberg::MemoryStream;
        p->getState(stream);
        std::vector<unsigned char> result = bytesOf(stream);
        stream->release();
        p->terminate();
        p->release();
        return result;
    }();
    return bytes;
}

// A processor initialised, set up at a low rate (small state) and processing.
struct RunningProcessor {
    RunningProcessor() {
        p->initialize(nullptr);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 64,
                                           2000.0};
        p->setupProcessing(setup);
        p->setActive(true);
        p->setProcessing(true);
    }
    ~RunningProcessor() {
        p->setProcessing(false);
        p->setActive(false);
        p->terminate();
        p->release();
    }
    // Runs a short block of a full-scale signal; every output must be finite and within the
    // largest gain of 1.
    void processBlock() {
        constexpr int frames = 16;
        double in[2][frames], out[2][frames];
        for (int i = 0; i < frames; ++i) {
            in[0][i] = in[1][i] = i % 2 ? 1.0 : -1.0;
        }
        double* inPtr[2] = {in[0], in[1]};
        double* outPtr[2] = {out[0], out[1]};
        Steinberg::Vst::AudioBusBuffers input{}, output{};
        input.numChannels = output.numChannels = 2;
        input.channelBuffers64 = inPtr;
        output.channelBuffers64 = outPtr;
        Steinberg::Vst::ProcessData data;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample64;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        check(p->process(data) == Steinberg::kResultOk, "process succeeds");
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < frames; ++i) {
                check(out[c][i] >= -1.0 && out[c][i] <= 1.0, "output within the gain range");
            }
        }
    }
    // Back to the default values everywhere (twice: setState swaps in its scratch copy, so
    // parameters a later state leaves out come from that copy) and a silent delay line.
    void reset() {
        for (int i = 0; i < 2; ++i) {
            auto* stream = streamOf(defaultState().data(), defaultState().size());
            p->setState(stream);
            stream->release();
        }
        p->setProcessing(true);
    }
    PluginProcessor* p = new PluginProcessor;
};

inline void noPage(const char*) {}

struct Controller {
    Controller() { c->initialize(nullptr); }
    ~Controller() {
        c->terminate();
        c->release();
    }
    // Back to default values and no saved size.
    void reset() {
        auto* stream = streamOf(defaultState().data(), defaultState().size());
        c->setComponentState(stream);
        stream->release();
        const unsigned char noSize[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        stream = streamOf(noSize, sizeof noSize);
        c->setState(stream);
        stream->release();
    }
    PluginController* c = new PluginController(noPage);
};

// One processor and one controller for the whole run, reset before each input: building them
// for every input would cost most of the run.
inline RunningProcessor& processor() {
    static RunningProcessor* p = new RunningProcessor; // never destroyed: outlives the run
    p->reset();
    return *p;
}
inline Controller& controller() {
    static Controller* c = new Controller;
    c->reset();
    return *c;
}

} // namespace tovrin::fuzz
