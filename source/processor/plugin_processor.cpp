#include "processor/plugin_processor.h"

#include "fx/describe.h"
#include "fx/parameter_total.h"
#include "fx/stereo_stream.h"
#include "processor/parameter_state.h"
#include "processor/plugin_ids.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tovrin {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Highest sample rate accepted: keeps every state vector a few megabytes at most.
constexpr double highest_sample_rate = 10'000'000.0;
constexpr double cross_fade_seconds = 0.05;

std::size_t parameter_count() {
    fxparams::count counter;
    fxops::nothing target;
    describe(counter, target);
    return static_cast<std::size_t>(counter.n);
}

void compute_plain_values(const std::vector<double>& normalized, std::vector<double>& plain) {
    fxparams::param_calc calc(normalized.data(), plain.data());
    fxops::nothing target;
    describe(calc, target);
}

// One chain for one phase of a block: its frame processor over its state vector, and its plain
// values copied onto the stack, where no store into a state vector can reach them, so that what
// the description derives from them is computed once per phase rather than per frame.
class PhaseChain {
public:
    PhaseChain(double rate, std::vector<double>& state, const std::vector<double>& values)
        : stream(rate, state.data()) {
        std::copy_n(values.data(), parameter_total, plain);
    }

    // One frame through the chain, on the concrete visitor and frame processor so that every
    // call is direct; allocation-free. Flattened so that the whole description is inlined.
    [[gnu::flatten]] void run(double left, double right) {
        fxparams::param_vals params(plain);
        stream.next(left, right);
        describe<fxparams::param_vals, fxops::stereo_stream>(params, stream);
    }
    double left() const { return stream.values[0]; }
    double right() const { return stream.values[1]; }

private:
    static constexpr std::size_t parameter_total = fxparams::parameter_total();
    fxops::stereo_stream stream;
    double plain[parameter_total];
};

template <typename Sample> Sample** channel_buffers(AudioBusBuffers& bus);
template <> Sample32** channel_buffers<Sample32>(AudioBusBuffers& bus) {
    return bus.channelBuffers32;
}
template <> Sample64** channel_buffers<Sample64>(AudioBusBuffers& bus) {
    return bus.channelBuffers64;
}

// The two channels of a block, in and out (they may be the same buffers).
template <typename Sample> struct StereoBuffers {
    const Sample* in_left;
    const Sample* in_right;
    Sample* out_left;
    Sample* out_right;
};

// Frames f … frames − 1 while fade frames remain: the output moves linearly from the outgoing
// chain's to the current chain's, weight (length − remaining) / length on the current chain.
// Returns the next frame and counts `remaining` down. Inlined into the block, where both chains
// are local objects, so that their frame processors live in registers rather than in memory.
template <typename Sample>
[[gnu::always_inline]] inline int32
fade_frames(PhaseChain& outgoing, PhaseChain& current, const StereoBuffers<Sample>& io, int32 f,
            int32 frames, std::int32_t length, std::int32_t& remaining) {
    const StereoBuffers<Sample> b = io;
    std::int32_t left_to_fade = remaining;
    const double r = 1.0 / static_cast<double>(length);
    for (; f < frames && left_to_fade > 0; ++f, --left_to_fade) {
        const double inL = b.in_left[f];
        const double inR = b.in_right[f];
        outgoing.run(inL, inR);
        current.run(inL, inR);
        const double w = static_cast<double>(length - left_to_fade) * r;
        b.out_left[f] = static_cast<Sample>(current.left() * w + outgoing.left() * (1.0 - w));
        b.out_right[f] = static_cast<Sample>(current.right() * w + outgoing.right() * (1.0 - w));
    }
    remaining = left_to_fade;
    return f;
}

// Frames f … frames − 1 with no fade: both chains run, the current chain's output is heard.
// Inlined for the same reason as fade_frames.
template <typename Sample>
[[gnu::always_inline]] inline void steady_frames(PhaseChain& outgoing, PhaseChain& current,
                                                 const StereoBuffers<Sample>& io, int32 f,
                                                 int32 frames) {
    const StereoBuffers<Sample> b = io;
    for (; f < frames; ++f) {
        const double inL = b.in_left[f];
        const double inR = b.in_right[f];
        outgoing.run(inL, inR);
        current.run(inL, inR);
        b.out_left[f] = static_cast<Sample>(current.left());
        b.out_right[f] = static_cast<Sample>(current.right());
    }
}

} // namespace

PluginProcessor::PluginProcessor() : controller_cid(controller_class_id) {
    const std::size_t count = parameter_count();
    normalized.assign(count, 0.0);
    exchange.assign(count, 0.0);
    outgoing_values.assign(count, 0.0);
    current_values.assign(count, 0.0);
}

PluginProcessor::~PluginProcessor() = default;

tresult PLUGIN_API PluginProcessor::queryInterface(const TUID iid, void** obj) {
    QUERY_INTERFACE(iid, obj, IAudioProcessor::iid, IAudioProcessor)
    QUERY_INTERFACE(iid, obj, IProcessContextRequirements::iid, IProcessContextRequirements)
    QUERY_INTERFACE(iid, obj, IComponent::iid, IComponent)
    if (FUnknownPrivate::iidEqual(iid, IPluginBase::iid)) {
        addRef();
        *obj = static_cast<IPluginBase*>(static_cast<IComponent*>(this));
        return kResultOk;
    }
    QUERY_INTERFACE(iid, obj, IConnectionPoint::iid, IConnectionPoint)
    return FObject::queryInterface(iid, obj);
}

tresult PLUGIN_API PluginProcessor::initialize(FUnknown* context) {
    const tresult result = ComponentBase::initialize(context);
    if (result != kResultOk) {
        return result;
    }
    fxparams::param_init init(normalized.data());
    fxops::nothing target;
    describe(init, target);
    compute_plain_values(normalized, outgoing_values);
    compute_plain_values(normalized, current_values);
    values_changed = false;
    fade_remaining = 0;
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::terminate() {
    return ComponentBase::terminate();
}

tresult PLUGIN_API PluginProcessor::getControllerClassId(TUID classId) {
    if (!classId) {
        return kInvalidArgument;
    }
    controller_cid.toTUID(classId);
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::setIoMode(IoMode) {
    return kNotImplemented;
}

int32 PLUGIN_API PluginProcessor::getBusCount(MediaType type, BusDirection dir) {
    return (type == kAudio && (dir == kInput || dir == kOutput)) ? 1 : 0;
}

tresult PLUGIN_API PluginProcessor::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                               BusInfo& bus) {
    if (type != kAudio || index != 0) {
        return kResultFalse;
    }
    const char16* name = nullptr;
    if (dir == kInput) {
        name = STR16("Input");
    } else if (dir == kOutput) {
        name = STR16("Output");
    } else {
        return kResultFalse;
    }
    bus.mediaType = kAudio;
    bus.direction = dir;
    bus.channelCount = 2;
    std::fill(std::begin(bus.name), std::end(bus.name), char16(0));
    for (int i = 0; name[i]; ++i) {
        bus.name[i] = name[i];
    }
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::getRoutingInfo(RoutingInfo&, RoutingInfo&) {
    return kNotImplemented;
}

tresult PLUGIN_API PluginProcessor::activateBus(MediaType, BusDirection, int32, TBool) {
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::setActive(TBool state) {
    if (!state) {
        return kResultOk;
    }
    fxparams::nothing defaults;
    fxops::state_count counter(2, true, sample_rate);
    describe(defaults, counter);
    try {
        std::vector<double> outgoing(counter.total, 0.0);
        std::vector<double> current(counter.total, 0.0);
        outgoing_state.swap(outgoing);
        current_state.swap(current);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    chain_sample_rate = sample_rate;
    compute_plain_values(normalized, outgoing_values);
    compute_plain_values(normalized, current_values);
    values_changed = false;
    fade_remaining = 0;
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::setState(IBStream* state) {
    {
        // Parameters the stream does not name keep their current values.
        std::lock_guard<std::mutex> lock(param_lock);
        exchange = normalized;
    }
    if (!read_parameter_state(state, exchange)) {
        return kResultFalse;
    }
    std::lock_guard<std::mutex> lock(param_lock);
    normalized.swap(exchange);
    values_changed = true;
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::getState(IBStream* state) {
    if (!state) {
        return kInvalidArgument;
    }
    {
        std::lock_guard<std::mutex> lock(param_lock);
        exchange = normalized;
    }
    write_parameter_state(state, exchange);
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                       SpeakerArrangement* outputs, int32 numOuts) {
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs) {
        return kResultFalse;
    }
    return (inputs[0] == SpeakerArr::kStereo && outputs[0] == SpeakerArr::kStereo) ? kResultOk
                                                                                   : kResultFalse;
}

tresult PLUGIN_API PluginProcessor::getBusArrangement(BusDirection, int32 index,
                                                      SpeakerArrangement& arr) {
    if (index != 0) {
        return kResultFalse;
    }
    arr = SpeakerArr::kStereo;
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::canProcessSampleSize(int32 symbolicSampleSize) {
    return (symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64) ? kResultTrue
                                                                                : kResultFalse;
}

uint32 PLUGIN_API PluginProcessor::getLatencySamples() {
    fxparams::nothing defaults;
    fxops::latency counter(sample_rate);
    describe(defaults, counter);
    return static_cast<uint32>(fxops::whole_frames(counter.total));
}

tresult PLUGIN_API PluginProcessor::setupProcessing(ProcessSetup& setup) {
    const double rate = setup.sampleRate;
    if (!(rate > 1.0) || !(rate <= highest_sample_rate)) {
        return kResultFalse;
    }
    sample_rate = rate;
    fade_length = static_cast<std::int32_t>(std::ceil(rate * cross_fade_seconds));
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::setProcessing(TBool) {
    std::fill(outgoing_state.begin(), outgoing_state.end(), 0.0);
    std::fill(current_state.begin(), current_state.end(), 0.0);
    return kResultOk;
}

uint32 PLUGIN_API PluginProcessor::getTailSamples() {
    return kNoTail;
}

uint32 PLUGIN_API PluginProcessor::getProcessContextRequirements() {
    return 0;
}

void PluginProcessor::startCrossFade(std::int32_t length) {
    outgoing_values.swap(current_values);
    outgoing_state.swap(current_state);
    compute_plain_values(normalized, current_values);
    fade_remaining = length;
    values_changed = false;
}

void PluginProcessor::takeParameterChanges(IParameterChanges* changes) {
    if (!changes) {
        return;
    }
    const int32 queues = changes->getParameterCount();
    if (queues > 0) {
        values_changed = true;
    }
    for (int32 i = 0; i < queues; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue) {
            continue;
        }
        const ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        if (id >= normalized.size() || points < 1) {
            continue;
        }
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(points - 1, offset, value) != kResultOk || std::isnan(value)) {
            continue;
        }
        normalized[id] = std::clamp(value, 0.0, 1.0);
    }
}

template <typename Sample>
void PluginProcessor::processBlock(Sample** in, Sample** out, int32 frames) {
    const std::int32_t length = fade_length;
    fade_remaining = std::min(fade_remaining, length);
    const double rate = chain_sample_rate;
    const StereoBuffers<Sample> io{in[0], in[1], out[0], out[1]};
    // Each phase runs both chains over their state vectors and values as they are when it starts.
    int32 f = 0;
    {
        PhaseChain outgoing(rate, outgoing_state, outgoing_values);
        PhaseChain current(rate, current_state, current_values);
        f = fade_frames(outgoing, current, io, f, frames, length, fade_remaining);
    }
    if (fade_remaining == 0 && values_changed && f < frames) {
        startCrossFade(length);
        PhaseChain outgoing(rate, outgoing_state, outgoing_values);
        PhaseChain current(rate, current_state, current_values);
        f = fade_frames(outgoing, current, io, f, frames, length, fade_remaining);
    }
    PhaseChain outgoing(rate, outgoing_state, outgoing_values);
    PhaseChain current(rate, current_state, current_values);
    steady_frames(outgoing, current, io, f, frames);
}

tresult PLUGIN_API PluginProcessor::process(ProcessData& data) {
    std::lock_guard<std::mutex> lock(param_lock);
    takeParameterChanges(data.inputParameterChanges);

    if (data.numInputs == 0 || data.numOutputs == 0 || data.numSamples == 0) {
        return kResultOk;
    }
    if (data.symbolicSampleSize != kSample32 && data.symbolicSampleSize != kSample64) {
        return kResultFalse;
    }
    if (data.numSamples < 0 || data.numInputs < 0 || data.numOutputs < 0 || !data.inputs ||
        !data.outputs) {
        return kResultOk;
    }
    AudioBusBuffers& input = data.inputs[0];
    AudioBusBuffers& output = data.outputs[0];
    if (std::min(input.numChannels, output.numChannels) != 2) {
        return kResultOk;
    }
    // Chains never sized (no activation) are not run.
    if (current_state.empty()) {
        return kResultOk;
    }
    if (data.symbolicSampleSize == kSample64) {
        Sample64** in = channel_buffers<Sample64>(input);
        Sample64** out = channel_buffers<Sample64>(output);
        if (in && out && in[0] && in[1] && out[0] && out[1]) {
            processBlock(in, out, data.numSamples);
        }
    } else {
        Sample32** in = channel_buffers<Sample32>(input);
        Sample32** out = channel_buffers<Sample32>(output);
        if (in && out && in[0] && in[1] && out[0] && out[1]) {
            processBlock(in, out, data.numSamples);
        }
    }
    return kResultOk;
}

} // namespace tovrin
