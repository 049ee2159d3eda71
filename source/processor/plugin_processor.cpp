/*
 * Runs a stereo effect chain as the host's audio component. Parameters arrive through the process
 * call's queues, through state streams and through controller messages, and are turned into plain
 * values for two copies of the chain. A change of the normalized values starts a cross-fade: the
 * previous current copy (its values and state vector) becomes the outgoing one, and the current
 * copy takes fresh values. Outside a fade only the current copy is heard, but both copies advance.
 * setActive sizes the state vectors for the sample rate set up before it, and process runs no
 * audio until that has happened.
 */
#include "processor/plugin_processor.h"

#include "fx/describe.h"
#include "fx/parameter_total.h"
#include "fx/stereo_block.h"
#include "processor/message_protocol.h"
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
constexpr double highest_sample_rate = messages::highest_sample_rate;
constexpr double cross_fade_seconds = 0.05;

// Runs the description with a counting visitor and no audio target; the count it yields sizes
// every per-parameter vector.
std::size_t parameter_count() {
    fxparams::count counter;
    fxops::nothing target;
    describe(counter, target);
    return static_cast<std::size_t>(counter.n);
}

// `plain` must already hold one slot per parameter, because nothing here resizes it; param_calc
// writes through the raw pointers.
void compute_plain_values(const std::vector<double>& normalized, std::vector<double>& plain) {
    fxparams::param_calc calc(normalized.data(), plain.data());
    fxops::nothing target;
    describe(calc, target);
}

// One chain run over the frames of one phase of a block (or a part of it): the chain's plain
// values copied onto the stack and the description run on a block processor over its state
// vector. Afterwards the block holds the chain's output, described or computed, and owes its
// delay line's write to `finish`.
template <typename Src> class PhaseChain {
public:
    PhaseChain(double rate, std::vector<double>& state, const std::vector<double>& values,
               const Src* left, const Src* right, int32 frames, double* scratch)
        : block(rate, state.data(), left, right, static_cast<std::uint64_t>(frames), scratch) {
        // A stack array sized at compile time avoids allocation on the audio thread; `values` must
        // hold at least parameter_total doubles.
        double plain[parameter_total];
        std::copy_n(values.data(), parameter_total, plain);
        fxparams::param_vals params(plain);
        describe<fxparams::param_vals, fxops::stereo_block<Src>>(params, block);
    }

    fxops::stereo_block<Src> block;

private:
    static constexpr std::size_t parameter_total = fxparams::parameter_total();
};

template <typename Sample> Sample** channel_buffers(AudioBusBuffers& bus);
// Picks the bus's 32- or 64-bit channel pointer array to match the sample type process was told to
// use.
template <> Sample32** channel_buffers<Sample32>(AudioBusBuffers& bus) {
    return bus.channelBuffers32;
}
template <> Sample64** channel_buffers<Sample64>(AudioBusBuffers& bus) {
    return bus.channelBuffers64;
}

// The two channels of a part of a block, in and out. The input is what the chains read; it
// never shares memory with the output.
template <typename Src, typename Sample> struct StereoBuffers {
    const Src* in_left;
    const Src* in_right;
    Sample* out_left;
    Sample* out_right;
};

// Frames f … f + n − 1 of a cross-fade: the output moves linearly from the outgoing chain's to
// the current chain's, weight (length − remaining) / length on the current chain at each frame.
template <typename Src, typename Sample>
void fade_frames(PhaseChain<Src>& outgoing, PhaseChain<Src>& current,
                 const StereoBuffers<Src, Sample>& io, int32 f, int32 n, std::int32_t length,
                 std::int32_t remaining) {
    // Example: at 48 kHz the length is 2400; a fade that starts fresh has remaining 2400, so
    // first_step is 0 and the current chain's weight begins at 0. A fade carried into a later part
    // with remaining 1000 resumes at step 1400.
    const double r = 1.0 / static_cast<double>(length);
    const std::int32_t first_step = length - remaining;
    auto& a = outgoing.block;
    auto& b = current.block;
    // Both chains must be mixed in the same form, so described values are used only when both
    // blocks have them; otherwise both use computed values.
    if (a.described() && b.described()) {
        fxops::cross_fade_block(a.values(), b.values(), first_step, r, io.out_left + f,
                                io.out_right + f, static_cast<std::uint64_t>(n));
    } else {
        fxops::cross_fade_block(a.computed_values(), b.computed_values(), first_step, r,
                                io.out_left + f, io.out_right + f, static_cast<std::uint64_t>(n));
    }
    // Both chains' delay-line writes are completed only after the mixed output has been written.
    finish_together(a, b);
}

// Frames f … f + n − 1 with no fade: the current chain's output is heard, the outgoing chain's
// only advances its state.
template <typename Src, typename Sample>
void steady_frames(PhaseChain<Src>& outgoing, PhaseChain<Src>& current,
                   const StereoBuffers<Src, Sample>& io, int32 f, int32 n) {
    auto& b = current.block;
    if (b.described()) {
        fxops::compute_block(b.values(), io.out_left + f, io.out_right + f,
                             static_cast<std::uint64_t>(n));
    } else {
        fxops::compute_block(b.computed_values(), io.out_left + f, io.out_right + f,
                             static_cast<std::uint64_t>(n));
    }
    // The unheard chain must still be finished. The next startCrossFade swaps its state vector in
    // as the new current one, and that vector has to be in step with the input.
    finish_together(outgoing.block, b);
}

// Whether the n samples at a and at b share memory.
template <typename A, typename B> bool overlap(const A* a, const B* b, int32 n) {
    // The byte ranges intersect when each one starts before the other ends; identical pointers
    // therefore count as overlapping.
    const auto a0 = reinterpret_cast<std::uintptr_t>(a);
    const auto b0 = reinterpret_cast<std::uintptr_t>(b);
    return a0 < b0 + sizeof(B) * static_cast<std::size_t>(n) &&
           b0 < a0 + sizeof(A) * static_cast<std::size_t>(n);
}

} // namespace

// processFrames gives each chain half of chain_scratch (4 × chunk_frames doubles); input_copy
// holds one chunk for each channel.
PluginProcessor::PluginProcessor()
    : controller_cid(controller_class_id), chain_scratch(8 * chunk_frames),
      input_copy(2 * chunk_frames) {
    // Every per-parameter vector gets the same length here. Later copies and swaps between them
    // (setState, getState) rely on those lengths matching.
    const std::size_t count = parameter_count();
    normalized.assign(count, 0.0);
    host_values.assign(count, HostValueSlot{});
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
        // IPluginBase is reached by casting through IComponent, and the reference is added before
        // the pointer is handed out.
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
    // param_init writes each parameter's default into `normalized`. Both chains then start from
    // the same plain values, and no fade is pending.
    fxparams::param_init init(normalized.data());
    fxops::nothing target;
    describe(init, target);
    compute_plain_values(normalized, outgoing_values);
    compute_plain_values(normalized, current_values);
    std::fill(host_values.begin(), host_values.end(), HostValueSlot{});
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
    // One audio bus in each direction; any other media type or direction has none.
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
    // Zeroing the whole name array first leaves the copied name terminated, because the loop stops
    // before copying the terminator.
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
    // Deactivation keeps the state vectors and values as they are.
    if (!state) {
        return kResultOk;
    }
    fxparams::nothing defaults;
    // Counts the state doubles one chain needs at the rate currently set up, with default
    // parameters.
    fxops::state_count counter(2, true, sample_rate);
    describe(defaults, counter);
    try {
        // Both vectors are allocated before either is swapped in. If the second allocation fails,
        // the old vectors stay in place and the processor keeps its previous sizing.
        std::vector<double> outgoing(counter.total, 0.0);
        std::vector<double> current(counter.total, 0.0);
        outgoing_state.swap(outgoing);
        current_state.swap(current);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    // From here the chains run at this rate, even if setupProcessing later reports another one.
    chain_sample_rate = sample_rate;
    compute_plain_values(normalized, outgoing_values);
    compute_plain_values(normalized, current_values);
    values_changed = false;
    fade_remaining = 0;
    sendSampleRate();
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::setState(IBStream* state) {
    {
        // Parameters the stream does not name keep their current values.
        std::lock_guard<std::mutex> lock(param_lock);
        // The copy is taken under the lock, but the stream is read outside it, so process never
        // waits on stream I/O.
        exchange = normalized;
    }
    if (!read_parameter_state(state, exchange)) {
        return kResultFalse;
    }
    std::lock_guard<std::mutex> lock(param_lock);
    // A swap keeps the time spent under the lock constant, whatever the number of parameters;
    // values_changed makes the next process call fade to the restored values.
    normalized.swap(exchange);
    // The restored values are newer than anything the host set before.
    std::fill(host_values.begin(), host_values.end(), HostValueSlot{});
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
        for (std::size_t id = 0; id < host_values.size(); ++id) {
            // Example: after seven process calls process_round is 7, so a value arriving now is
            // stored with round 8. Once the eighth call raises process_round to 8, the value needs
            // round 9 and is no longer written.
            if (host_values[id].round == process_round + 1) {
                exchange[id] = host_values[id].value;
            }
        }
    }
    write_parameter_state(state, exchange);
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::notify(IMessage* message) {
    const std::optional<messages::HostValue> received = messages::read_host_value(message);
    if (!received) {
        return ComponentBase::notify(message);
    }
    // Both checks happen before the lock is taken, and a rejected message leaves the slot
    // unchanged.
    if (received->id >= host_values.size() || std::isnan(received->value)) {
        return kInvalidArgument;
    }
    std::lock_guard<std::mutex> lock(param_lock);
    host_values[received->id] =
        HostValueSlot{std::clamp(received->value, 0.0, 1.0), process_round + 1};
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                       SpeakerArrangement* outputs, int32 numOuts) {
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs) {
        return kResultFalse;
    }
    // Only stereo in and stereo out is accepted; any other pairing is refused.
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
    // Measured with default parameters at the rate set up; whole_frames turns the counter's total
    // into the frame count reported.
    return static_cast<uint32>(fxops::whole_frames(counter.total));
}

tresult PLUGIN_API PluginProcessor::setupProcessing(ProcessSetup& setup) {
    const double rate = setup.sampleRate;
    // The negated comparisons also reject a not-a-number rate.
    if (!(rate > 1.0) || !(rate <= highest_sample_rate)) {
        return kResultFalse;
    }
    sample_rate = rate;
    // Example: 48000 × 0.05 = 2400 frames and 44100 × 0.05 = 2205. ceil keeps the length at least
    // 1 for any rate that is accepted.
    fade_length = static_cast<std::int32_t>(std::ceil(rate * cross_fade_seconds));
    sendSampleRate();
    return kResultOk;
}

tresult PLUGIN_API PluginProcessor::connect(IConnectionPoint* other) {
    const tresult result = ComponentBase::connect(other);
    if (result == kResultOk) {
        sendSampleRate();
    }
    return result;
}

void PluginProcessor::sendSampleRate() {
    if (!(sample_rate > 1.0)) {
        return; // none set up yet
    }
    // Nothing is sent when the host cannot create a message or nothing is connected.
    if (IPtr<IMessage> message = owned(allocateMessage())) {
        if (messages::write_sample_rate(message, sample_rate)) {
            sendMessage(message);
        }
    }
}

tresult PLUGIN_API PluginProcessor::setProcessing(TBool) {
    // Zeroing both state vectors clears whatever the chains held whenever processing starts or
    // stops.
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
    // The chain that was heard becomes the outgoing one, values and state together. The former
    // outgoing state, kept in step by steady_frames, becomes the current chain's.
    outgoing_values.swap(current_values);
    outgoing_state.swap(current_state);
    // Only the current copy gets the new values; the outgoing copy keeps the values it was heard
    // with.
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
        // Any queue marks a change, even one that is skipped below, so a fade may run between
        // identical values.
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
        // Only a queue's last point is used. Example: points at offsets 0 and 300 leave only the
        // value at 300, which is faded in from the start of the block.
        if (queue->getPoint(points - 1, offset, value) != kResultOk || std::isnan(value)) {
            continue;
        }
        normalized[id] = std::clamp(value, 0.0, 1.0);
    }
}

template <typename Sample>
void PluginProcessor::processBlock(Sample** in, Sample** out, int32 frames) {
    const std::int32_t length = fade_length;
    // Keeps a fade that is under way within a fade length that setupProcessing may have shortened
    // since the fade began.
    fade_remaining = std::min(fade_remaining, length);
    // If any input channel shares memory with any output channel, each part is copied out before
    // the output is written.
    const bool in_place = overlap(in[0], out[0], frames) || overlap(in[0], out[1], frames) ||
                          overlap(in[1], out[0], frames) || overlap(in[1], out[1], frames);
    // Example: 1300 frames run as parts of 512, 512 and 276.
    for (int32 start = 0; start < frames; start += chunk_frames) {
        const int32 n = std::min(chunk_frames, frames - start);
        if (in_place) {
            // The input is read again after the output is written: a copy keeps it.
            double* const left = input_copy.data();
            double* const right = left + chunk_frames;
            std::copy_n(in[0] + start, n, left);
            std::copy_n(in[1] + start, n, right);
            processFrames<double, Sample>(left, right, out[0] + start, out[1] + start, n, length);
        } else {
            processFrames<Sample, Sample>(in[0] + start, in[1] + start, out[0] + start,
                                          out[1] + start, n, length);
        }
    }
}

template <typename Src, typename Sample>
void PluginProcessor::processFrames(const Src* in_left, const Src* in_right, Sample* out_left,
                                    Sample* out_right, int32 frames, std::int32_t length) {
    const StereoBuffers<Src, Sample> io{in_left, in_right, out_left, out_right};
    const double rate = chain_sample_rate;
    double* const scratch_a = chain_scratch.data();
    // The scratch halves keep the two chains' computed outputs apart while both are alive.
    double* const scratch_b = scratch_a + chain_scratch.size() / 2;
    // Each phase runs both chains over their state vectors and values as they are when it starts.
    const auto fade = [&](int32 f) {
        // A phase covers what is left of the fade or of the part, whichever is shorter.
        const int32 n = std::min(fade_remaining, frames - f);
        PhaseChain<Src> outgoing(rate, outgoing_state, outgoing_values, io.in_left + f,
                                 io.in_right + f, n, scratch_a);
        PhaseChain<Src> current(rate, current_state, current_values, io.in_left + f,
                                io.in_right + f, n, scratch_b);
        fade_frames(outgoing, current, io, f, n, length, fade_remaining);
        fade_remaining -= n;
        return f + n;
    };
    int32 f = 0;
    // A fade carried over from an earlier part is finished before any new change is considered.
    if (fade_remaining > 0) {
        f = fade(f);
    }
    // A new change starts only after the previous fade has ended, so changes that arrive during a
    // fade wait with values_changed set. A fade that ends within a part can hand over to a new
    // fade at that same frame.
    if (fade_remaining == 0 && values_changed && f < frames) {
        startCrossFade(length);
        f = fade(f);
    }
    // Whatever is left of the part runs steady, with both chains on their present values.
    if (f < frames) {
        const int32 n = frames - f;
        PhaseChain<Src> outgoing(rate, outgoing_state, outgoing_values, io.in_left + f,
                                 io.in_right + f, n, scratch_a);
        PhaseChain<Src> current(rate, current_state, current_values, io.in_left + f,
                                io.in_right + f, n, scratch_b);
        steady_frames(outgoing, current, io, f, n);
    }
}

tresult PLUGIN_API PluginProcessor::process(ProcessData& data) {
    // Held for the whole call so that main-thread calls never see values or host slots half
    // updated.
    std::lock_guard<std::mutex> lock(param_lock);
    // Every host value passed on before this call is superseded by what the call delivers.
    ++process_round;
    // Changes are taken before the early returns below, so a call that carries only parameters and
    // no audio still updates the values.
    takeParameterChanges(data.inputParameterChanges);

    if (data.numInputs == 0 || data.numOutputs == 0 || data.numSamples == 0) {
        return kResultOk;
    }
    if (data.symbolicSampleSize != kSample32 && data.symbolicSampleSize != kSample64) {
        return kResultFalse;
    }
    // Negative counts and missing bus arrays end the call without touching any audio.
    if (data.numSamples < 0 || data.numInputs < 0 || data.numOutputs < 0 || !data.inputs ||
        !data.outputs) {
        return kResultOk;
    }
    AudioBusBuffers& input = data.inputs[0];
    AudioBusBuffers& output = data.outputs[0];
    // Audio runs only when the smaller of the two channel counts is exactly two; otherwise the
    // output buffers are not written.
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
        // A missing channel pointer skips the whole block; the parameter changes taken above still
        // stand.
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
