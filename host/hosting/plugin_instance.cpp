/*
 * Creates and drives one VST 3 audio effect from a loaded module. create finds the first audio
 * effect class, builds its component, audio processor and edit controller, initialises and
 * connects them, and reads the parameter list. Objects holds the owning references, and
 * PluginInstance keeps raw copies of them for use. start sets up processing, activates buses,
 * allocates buffers and activates the component. process then copies planar doubles into the main
 * input bus, runs one block under a fixed transport and copies the main output back. stop, or the
 * destructor, undoes start, and the destructor then disconnects and terminates in reverse order.
 */
#include "hosting/plugin_instance.h"

#include "hosting/component_handler.h"
#include "text/utf16_text.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace tovrin_host {

// Members are destroyed in reverse order, so the host object is released last, after every plug-in
// reference held here.
struct PluginInstance::Objects {
    // The SDK's host object counts no references (it never deletes itself): owned here.
    std::unique_ptr<HostApplication> host = std::make_unique<HostApplication>();
    // owned adopts the reference that new gives instead of adding one.
    IPtr<ComponentHandler> handler = owned(new ComponentHandler);
    IPtr<IComponent> component;
    IPtr<IAudioProcessor> processor;
    IPtr<IEditController> controller;
    // Both points are kept only as a pair, so the destructor disconnects exactly what create
    // connected.
    IPtr<IConnectionPoint> component_point;
    IPtr<IConnectionPoint> controller_point;
    // These flags let the destructor terminate only what was initialised, including after a create
    // that failed halfway.
    bool component_initialized = false;
    bool controller_initialized = false; // a controller of its own class, initialised by us
    ProcessContext context{};
    // 64 queues of 64 points are handed to the plug-in for its outgoing changes and cleared before
    // each block. no_changes stays empty and stands in when the caller gives no changes, so
    // inputParameterChanges is never null.
    ParameterChanges output_changes{64, 64};
    ParameterChanges no_changes{1, 1};
};

namespace {

// Another component's text, for showing: unpaired surrogates become U+FFFD.
std::string shown_text(const Steinberg::char16* text) {
    // The limit of 128 is the size of the SDK's String128 buffers. A failed conversion gives an
    // empty string.
    return tovrin::fromUtf16(text, 128, tovrin::UnpairedSurrogate::replace).value_or(std::string());
}

// On success queryInterface has already added a reference, which owned adopts. A null object or a
// refused interface gives a null IPtr.
template <typename Interface> IPtr<Interface> query(FUnknown* object) {
    Interface* result = nullptr;
    if (object &&
        object->queryInterface(Interface::iid, reinterpret_cast<void**>(&result)) == kResultOk)
        return owned(result);
    return nullptr;
}
} // namespace

std::unique_ptr<PluginInstance> PluginInstance::create(PluginModule& module, std::string& error) {
    IPluginFactory* factory = module.factory();
    PClassInfo info{};
    bool found = false;
    // The loop condition tests !found after ++i, so the loop ends right after the first match and
    // info still holds that class. For example, with a controller class at index 0 and the effect
    // at index 1, it stops with info from index 1.
    for (int32 i = 0; i < factory->countClasses() && !found; ++i)
        found = factory->getClassInfo(i, &info) == kResultOk &&
                std::strncmp(info.category, kVstAudioEffectClass, PClassInfo::kCategorySize) == 0;
    if (!found) {
        error = "\"" + module.binary_path() + "\" has no audio effect class";
        return nullptr;
    }

    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<PluginInstance> instance(new PluginInstance);
    // From here an early return destroys the instance, and its destructor undoes whatever steps
    // had succeeded.
    instance->objects_ = std::make_unique<Objects>();
    Objects& o = *instance->objects_;
    // The name may fill its array without a terminator, so strnlen caps it at kNameSize.
    instance->class_name_.assign(info.name, strnlen(info.name, PClassInfo::kNameSize));
    instance->class_id_ = FUID::fromTUID(info.cid);
    const std::string label = "plug-in \"" + instance->class_name_ + "\"";

    IComponent* component = nullptr;
    if (factory->createInstance(info.cid, IComponent::iid, reinterpret_cast<void**>(&component)) !=
            kResultOk ||
        !component) {
        error = "cannot create " + label;
        return nullptr;
    }
    // owned adopts the reference that createInstance returned.
    o.component = owned(component);
    o.processor = query<IAudioProcessor>(component);
    if (!o.processor) {
        error = label + " is not an audio processor";
        return nullptr;
    }
    if (component->initialize(static_cast<IHostApplication*>(o.host.get())) != kResultOk) {
        error = "cannot initialise " + label;
        return nullptr;
    }
    o.component_initialized = true;

    // The controller is either the component itself or a class of its own.
    o.controller = query<IEditController>(component);
    TUID controller_cid{};
    // A missing controller class, or one that cannot be created, leaves the instance without a
    // controller; that is not an error.
    if (!o.controller && component->getControllerClassId(controller_cid) == kResultOk) {
        IEditController* controller = nullptr;
        if (factory->createInstance(controller_cid, IEditController::iid,
                                    reinterpret_cast<void**>(&controller)) == kResultOk &&
            controller) {
            o.controller = owned(controller);
            // On failure the controller is already held in Objects, so the destructor releases it,
            // but without terminate.
            if (controller->initialize(static_cast<IHostApplication*>(o.host.get())) != kResultOk) {
                error = "cannot initialise the edit controller of " + label;
                return nullptr;
            }
            o.controller_initialized = true;
            o.component_point = query<IConnectionPoint>(component);
            o.controller_point = query<IConnectionPoint>(controller);
            // The two sides are connected in both directions only when both offer
            // IConnectionPoint. Otherwise both are cleared, so that nothing is left half
            // connected.
            if (o.component_point && o.controller_point) {
                o.component_point->connect(o.controller_point);
                o.controller_point->connect(o.component_point);
            } else {
                o.component_point = o.controller_point = nullptr;
            }
        }
    }
    // These raw pointers stay valid only as long as objects_ holds the references.
    instance->component_ = o.component;
    instance->processor_ = o.processor;
    instance->controller_ = o.controller;

    if (IEditController* controller = o.controller) {
        controller->setComponentHandler(o.handler);
        if (o.controller_initialized) {
            // The component state is written to a memory stream and rewound, so the separate
            // controller reads it from the start. If getState fails, this step is skipped.
            MemoryStream state;
            if (component->getState(&state) == kResultOk) {
                state.seek(0, IBStream::kIBSeekSet, nullptr);
                controller->setComponentState(&state);
            }
        }
        const int32 count = controller->getParameterCount();
        for (int32 i = 0; i < count; ++i) {
            ParameterInfo p{};
            // Entries whose info cannot be read are skipped, so an index into parameters_ need not
            // match the controller's own index.
            if (controller->getParameterInfo(i, p) != kResultOk)
                continue;
            ParameterDescription d;
            d.id = p.id;
            d.title = shown_text(p.title);
            d.short_title = shown_text(p.shortTitle);
            d.units = shown_text(p.units);
            d.step_count = p.stepCount;
            d.default_normalized = p.defaultNormalizedValue;
            d.flags = p.flags;
            instance->parameters_.push_back(d);
        }
    }
    return instance;
}

PluginInstance::~PluginInstance() {
    // objects_ is null only when create never got as far as building Objects.
    if (!objects_)
        return;
    // Processing and activation end before the controller and component are disconnected and
    // terminated.
    stop();
    Objects& o = *objects_;
    if (o.component_point && o.controller_point) {
        o.component_point->disconnect(o.controller_point);
        o.controller_point->disconnect(o.component_point);
    }
    o.component_point = o.controller_point = nullptr;
    if (o.controller) {
        // The controller is given a null handler before it is terminated.
        o.controller->setComponentHandler(nullptr);
        if (o.controller_initialized)
            o.controller->terminate();
    }
    o.controller = nullptr;
    // The component is terminated after the controller. Then the processor reference is released
    // before the component reference.
    if (o.component_initialized)
        o.component->terminate();
    o.processor = nullptr;
    o.component = nullptr;
}

std::vector<BusDescription> PluginInstance::audio_buses(BusDirection direction) const {
    std::vector<BusDescription> buses;
    const int32 count = component_->getBusCount(kAudio, direction);
    for (int32 i = 0; i < count; ++i) {
        BusInfo info{};
        BusDescription bus;
        // If getBusInfo fails, the name stays empty and channels stay 0, unless the arrangement
        // query below succeeds.
        if (component_->getBusInfo(kAudio, direction, i, info) == kResultOk) {
            bus.name = shown_text(info.name);
            bus.channels = info.channelCount;
            bus.bus_type = info.busType;
            bus.flags = info.flags;
        }
        SpeakerArrangement arrangement = 0;
        // When the processor reports an arrangement, its channel count takes the place of the
        // BusInfo count.
        if (processor_->getBusArrangement(direction, i, arrangement) == kResultOk)
            bus.channels = SpeakerArr::getChannelCount(arrangement);
        buses.push_back(bus);
    }
    return buses;
}

int32 PluginInstance::event_bus_count(BusDirection direction) const {
    return component_->getBusCount(kEvent, direction);
}

std::string PluginInstance::value_text(ParamID id, double normalized) const {
    String128 text{};
    // Without a controller, or when it gives no text, the result is an empty string.
    if (!controller_ || controller_->getParamStringByValue(id, normalized, text) != kResultOk)
        return {};
    return shown_text(text);
}

double PluginInstance::parameter_value(ParamID id) const {
    return controller_ ? controller_->getParamNormalized(id) : 0.0;
}

bool PluginInstance::save_state(IBStream& component_state, IBStream& controller_state,
                                bool& has_controller_state, std::string& error) {
    const std::string label = "plug-in \"" + class_name_ + "\"";
    if (component_->getState(&component_state) != kResultOk) {
        error = label + " does not give its state";
        return false;
    }
    // A controller that does not implement states has none of its own.
    const tresult result = controller_ ? controller_->getState(&controller_state) : kNotImplemented;
    if (result != kResultOk && result != kNotImplemented) {
        error = "the edit controller of " + label + " does not give its state";
        return false;
    }
    has_controller_state = result == kResultOk;
    return true;
}

bool PluginInstance::load_state(IBStream& component_state, IBStream* controller_state,
                                std::string& error) {
    const std::string label = "plug-in \"" + class_name_ + "\"";
    // The component state is read twice, once by the component and once by a separate controller,
    // so it is rewound before each read.
    component_state.seek(0, IBStream::kIBSeekSet, nullptr);
    if (component_->setState(&component_state) != kResultOk) {
        error = label + " refuses the component state";
        return false;
    }
    // Only a controller of its own class receives the component state; a component that is its own
    // controller already has it.
    if (controller_ && objects_->controller_initialized) {
        component_state.seek(0, IBStream::kIBSeekSet, nullptr);
        if (controller_->setComponentState(&component_state) != kResultOk) {
            error = "the edit controller of " + label + " refuses the component state";
            return false;
        }
    }
    if (controller_ && controller_state) {
        controller_state->seek(0, IBStream::kIBSeekSet, nullptr);
        const tresult result = controller_->setState(controller_state);
        // kNotImplemented is accepted, so a controller without its own state may ignore the
        // stream.
        if (result != kResultOk && result != kNotImplemented) {
            error = "the edit controller of " + label + " refuses the controller state";
            return false;
        }
    }
    return true;
}

std::vector<SpeakerArrangement> PluginInstance::current_arrangements(BusDirection direction) const {
    std::vector<SpeakerArrangement> arrangements;
    const int32 count = component_->getBusCount(kAudio, direction);
    for (int32 i = 0; i < count; ++i) {
        // The arrangement defaults to stereo. If the processor gives none, the BusInfo channel
        // count decides: 1 gives mono and any other count gives stereo. For example, a 6-channel
        // bus whose query fails becomes kStereo.
        SpeakerArrangement arrangement = SpeakerArr::kStereo;
        if (processor_->getBusArrangement(direction, i, arrangement) != kResultOk) {
            BusInfo info{};
            if (component_->getBusInfo(kAudio, direction, i, info) == kResultOk)
                arrangement = info.channelCount == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
        }
        arrangements.push_back(arrangement);
    }
    return arrangements;
}

bool PluginInstance::set_main_channels(int channels) {
    auto ins = current_arrangements(kInput);
    auto outs = current_arrangements(kOutput);
    // Any value other than 1 asks for stereo.
    const SpeakerArrangement wanted = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    if (!ins.empty())
        ins[0] = wanted;
    if (!outs.empty())
        outs[0] = wanted;
    // setBusArrangements takes every bus, so the current arrangements of the other buses are
    // passed unchanged.
    const tresult result = processor_->setBusArrangements(
        ins.data(), static_cast<int32>(ins.size()), outs.data(), static_cast<int32>(outs.size()));
    // A success result is not enough: both main buses must read back as `channels`.
    return result == kResultOk && main_input_channels() == channels &&
           main_output_channels() == channels;
}

int PluginInstance::main_input_channels() const {
    const auto ins = current_arrangements(kInput);
    // With no bus in that direction, the count is 0.
    return ins.empty() ? 0 : SpeakerArr::getChannelCount(ins[0]);
}

int PluginInstance::main_output_channels() const {
    const auto outs = current_arrangements(kOutput);
    return outs.empty() ? 0 : SpeakerArr::getChannelCount(outs[0]);
}

bool PluginInstance::allocate_buffers(int max_block) {
    // The precision comes from setup_, so this must run after start has filled it in.
    const bool wide = setup_.symbolicSampleSize == kSample64;
    storage32_.clear();
    storage64_.clear();
    // Each channel of each bus gets its own zero-filled vector of max_block samples, and
    // pointers[b] collects the channel addresses of bus b.
    const auto build = [&](BusDirection direction, std::vector<AudioBusBuffers>& buses,
                           std::vector<std::vector<void*>>& pointers) {
        const auto arrangements = current_arrangements(direction);
        buses.assign(arrangements.size(), AudioBusBuffers{});
        pointers.assign(arrangements.size(), {});
        for (size_t b = 0; b < arrangements.size(); ++b) {
            const int32 channels = SpeakerArr::getChannelCount(arrangements[b]);
            for (int32 c = 0; c < channels; ++c) {
                if (wide) {
                    storage64_.emplace_back(static_cast<size_t>(max_block), 0.0);
                    pointers[b].push_back(storage64_.back().data());
                } else {
                    storage32_.emplace_back(static_cast<size_t>(max_block), 0.0f);
                    pointers[b].push_back(storage32_.back().data());
                }
            }
            buses[b].numChannels = channels;
        }
    };
    // Reserve first: the pointers taken above must stay valid.
    size_t total = 0;
    for (auto direction : {kInput, kOutput})
        for (auto a : current_arrangements(direction))
            total += static_cast<size_t>(SpeakerArr::getChannelCount(a));
    // For example, a stereo input, a mono side-chain and a stereo output give a total of 5 channel
    // vectors.
    storage32_.reserve(total);
    storage64_.reserve(total);
    build(kInput, inputs_, input_pointers_);
    build(kOutput, outputs_, output_pointers_);
    // Binding runs only after both builds have finished, because push_back into pointers[b] can
    // move its array and leave an earlier address stale.
    const auto bind = [&](std::vector<AudioBusBuffers>& buses,
                          std::vector<std::vector<void*>>& pointers) {
        for (size_t b = 0; b < buses.size(); ++b) {
            // Only the member for the current precision is set, since the 32-bit and 64-bit
            // channel pointers share a union in AudioBusBuffers.
            if (wide)
                buses[b].channelBuffers64 = reinterpret_cast<Sample64**>(pointers[b].data());
            else
                buses[b].channelBuffers32 = reinterpret_cast<Sample32**>(pointers[b].data());
        }
    };
    bind(inputs_, input_pointers_);
    bind(outputs_, output_pointers_);
    return true;
}

bool PluginInstance::start(double sample_rate, int max_block, int precision, bool offline,
                           std::string& error) {
    // Any precision other than 64 means 32-bit samples.
    const int32 size = precision == 64 ? kSample64 : kSample32;
    if (processor_->canProcessSampleSize(size) != kResultTrue) {
        error = "plug-in \"" + class_name_ + "\" cannot process " + std::to_string(precision) +
                "-bit samples";
        return false;
    }
    setup_.processMode = offline ? kOffline : kRealtime;
    setup_.symbolicSampleSize = size;
    setup_.maxSamplesPerBlock = max_block;
    setup_.sampleRate = sample_rate;
    if (processor_->setupProcessing(setup_) != kResultOk) {
        error = "plug-in \"" + class_name_ + "\" refuses to process at " +
                std::to_string(static_cast<long long>(sample_rate)) + " Hz";
        return false;
    }
    // Bus 0 on each side is always activated, and other buses only when they are flagged
    // kDefaultActive. A bus whose info could not be read has flags 0 and stays inactive.
    for (auto direction : {kInput, kOutput}) {
        const auto buses = audio_buses(direction);
        for (size_t i = 0; i < buses.size(); ++i)
            component_->activateBus(kAudio, direction, static_cast<int32>(i),
                                    i == 0 || (buses[i].flags & BusInfo::kDefaultActive) != 0);
    }
    // Buffers are made for every bus, active or not, from the current arrangements.
    allocate_buffers(max_block);
    if (component_->setActive(true) != kResultOk) {
        error = "plug-in \"" + class_name_ + "\" cannot be activated";
        return false;
    }
    // active_ and processing_ let stop undo only what succeeded. If setActive fails, active_ stays
    // false.
    active_ = true;
    processor_->setProcessing(true);
    processing_ = true;
    position_ = 0;
    return true;
}

void PluginInstance::set_edit_listener(ComponentHandler::EditListener listener) {
    objects_->handler->listener = std::move(listener);
}

bool PluginInstance::apply_initial_values(const std::vector<ParameterValue>& values,
                                          std::string& error) {
    if (values.empty())
        return true;
    // Each ID is added only once, so one queue per value and one point per queue are always
    // enough.
    ParameterChanges changes(static_cast<int>(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i) {
        // A later setting of the same parameter replaces an earlier one.
        bool later = false;
        // For example, {(5, 0.2), (7, 0.9), (5, 0.6)} skips the first entry because ID 5 appears
        // later. It adds 7 → 0.9 and 5 → 0.6 at offset 0.
        for (size_t k = i + 1; k < values.size(); ++k)
            later = later || values[k].first == values[i].first;
        if (!later)
            changes.add(values[i].first, 0, values[i].second);
    }
    // Some plug-ins take changes only from blocks that carry audio: one block of silence.
    if (!process(nullptr, nullptr, setup_.maxSamplesPerBlock, &changes)) {
        error = "plug-in \"" + class_name_ + "\" refused its parameter values";
        return false;
    }
    if (controller_)
        for (const auto& [id, value] : values)
            controller_->setParamNormalized(id, value);
    // The results of this restart are ignored. Resetting position_ makes the first real block
    // start at project time 0.
    processor_->setProcessing(false);
    component_->setActive(false);
    component_->setActive(true);
    processor_->setProcessing(true);
    position_ = 0;
    return true;
}

uint32 PluginInstance::latency_samples() const {
    return processor_->getLatencySamples();
}
uint32 PluginInstance::tail_samples() const {
    return processor_->getTailSamples();
}

bool PluginInstance::process(const double* const* in, double* const* out, int frames,
                             ParameterChanges* changes) {
    const bool wide = setup_.symbolicSampleSize == kSample64;
    if (!inputs_.empty()) {
        for (int32 c = 0; c < inputs_[0].numChannels; ++c) {
            // Only the main input bus is written here. In the 32-bit path, each double is narrowed
            // to float.
            if (!in && wide)
                std::fill_n(inputs_[0].channelBuffers64[c], frames, 0.0);
            else if (!in)
                std::fill_n(inputs_[0].channelBuffers32[c], frames, 0.0f);
            else if (wide)
                std::copy(in[c], in[c] + frames, inputs_[0].channelBuffers64[c]);
            else
                std::transform(in[c], in[c] + frames, inputs_[0].channelBuffers32[c],
                               [](double x) { return static_cast<float>(x); });
        }
    }
    Objects& o = *objects_;
    o.output_changes.clear();
    // The transport is fixed: playing at 120 BPM in 4/4. Project and continuous time both count
    // the samples processed since start or the last restart.
    o.context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                      ProcessContext::kTimeSigValid | ProcessContext::kContTimeValid;
    o.context.sampleRate = setup_.sampleRate;
    o.context.projectTimeSamples = position_;
    o.context.continousTimeSamples = position_;
    o.context.tempo = 120.0;
    o.context.timeSigNumerator = 4;
    o.context.timeSigDenominator = 4;

    ProcessData data;
    data.processMode = setup_.processMode;
    data.symbolicSampleSize = setup_.symbolicSampleSize;
    data.numSamples = frames;
    data.numInputs = static_cast<int32>(inputs_.size());
    data.numOutputs = static_cast<int32>(outputs_.size());
    data.inputs = inputs_.empty() ? nullptr : inputs_.data();
    data.outputs = outputs_.empty() ? nullptr : outputs_.data();
    // A null changes argument is replaced by the empty list.
    data.inputParameterChanges = changes ? changes : &o.no_changes;
    data.outputParameterChanges = &o.output_changes;
    data.processContext = &o.context;
    // On failure, position_ does not advance and out is not written.
    if (processor_->process(data) != kResultOk)
        return false;
    // For example, two blocks of 512 frames leave position_ at 1024.
    position_ += frames;

    if (out && !outputs_.empty()) {
        for (int32 c = 0; c < outputs_[0].numChannels; ++c) {
            if (wide)
                std::copy(outputs_[0].channelBuffers64[c], outputs_[0].channelBuffers64[c] + frames,
                          out[c]);
            else
                std::copy(outputs_[0].channelBuffers32[c], outputs_[0].channelBuffers32[c] + frames,
                          out[c]);
        }
    }
    return true;
}

void PluginInstance::stop() {
    // The flags make a second call do nothing, so the destructor can call stop after the caller
    // already has.
    if (processing_)
        processor_->setProcessing(false);
    processing_ = false;
    if (active_)
        component_->setActive(false);
    active_ = false;
}

} // namespace tovrin_host
