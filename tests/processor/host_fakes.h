// Host-side stand-ins for driving the processor in tests: parameter change lists and a stereo
// block that builds ProcessData for either sample size. Plain stack objects; no reference
// counting is needed because the processor never keeps them.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tovrin::testing {

// A read-only queue for one parameter: its points come only from the constructor, and getPoint
// hands them back by index.
class FakeQueue : public Steinberg::Vst::IParamValueQueue {
public:
    FakeQueue(Steinberg::Vst::ParamID id, std::vector<std::pair<int, double>> points)
        : id_(id), points_(std::move(points)) {}

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id_; }
    Steinberg::int32 PLUGIN_API getPointCount() override {
        return static_cast<Steinberg::int32>(points_.size());
    }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                           Steinberg::Vst::ParamValue& value) override {
        // An out-of-range index fails and leaves offset and value unchanged.
        if (index < 0 || index >= getPointCount()) {
            return Steinberg::kResultFalse;
        }
        offset = points_[index].first;
        value = points_[index].second;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                           Steinberg::int32&) override {
        // Always refuses, so the points never change after construction.
        return Steinberg::kResultFalse;
    }
    // Hands out no other interface; obj is cleared first.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Counts stay at 1 and nothing is ever freed; the object lives exactly as long as its
    // enclosing scope.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::Vst::ParamID id_;
    std::vector<std::pair<int, double>> points_;
};

class FakeChanges : public Steinberg::Vst::IParameterChanges {
public:
    // getParameterData returns addresses inside queues_; reserving 16 keeps those addresses
    // unchanged while at most 16 queues are added.
    FakeChanges() { queues_.reserve(16); }
    // One queue for `id` with (sample offset, value) points.
    FakeChanges& add(Steinberg::Vst::ParamID id, std::vector<std::pair<int, double>> points) {
        // Queues keep the order they were added in; a repeated ID gets a second queue rather than
        // merging with the first.
        queues_.emplace_back(id, std::move(points));
        return *this;
    }
    // One point at sample offset 0; set(kOffset, 0.7).set(kBypass, 0.0) makes two queues of one
    // point each.
    FakeChanges& set(Steinberg::Vst::ParamID id, double value) { return add(id, {{0, value}}); }

    Steinberg::int32 PLUGIN_API getParameterCount() override {
        return static_cast<Steinberg::int32>(queues_.size());
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override {
        // Null for any index outside 0 … count − 1.
        return index >= 0 && index < getParameterCount() ? &queues_[index] : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                  Steinberg::int32&) override {
        // Always null: no queue can be added through this interface.
        return nullptr;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<FakeQueue> queues_;
};

// A stereo block with separate input and output buffers of one sample type.
template <typename Sample> struct StereoBlock {
    // Both channels of input and output start zero-filled with `frames` samples.
    explicit StereoBlock(int frames)
        : in{std::vector<Sample>(frames), std::vector<Sample>(frames)},
          out{std::vector<Sample>(frames), std::vector<Sample>(frames)} {}

    // The returned ProcessData points at this block's own buses and pointer arrays, so it is
    // usable only while the block stays alive at the same address; each call rebuilds all of them.
    Steinberg::Vst::ProcessData data(Steinberg::Vst::IParameterChanges* changes = nullptr,
                                     bool in_place = false) {
        in_ptrs[0] = in[0].data();
        in_ptrs[1] = in[1].data();
        // In place, the output pointers alias the input buffers, so results land in `in`.
        out_ptrs[0] = in_place ? in[0].data() : out[0].data();
        out_ptrs[1] = in_place ? in[1].data() : out[1].data();
        // Resetting both buses discards any field a caller changed on an earlier ProcessData, such
        // as numChannels, silenceFlags or a nulled buffer array.
        input = {};
        output = {};
        input.numChannels = 2;
        output.numChannels = 2;
        set_buffers(input, in_ptrs);
        set_buffers(output, out_ptrs);
        Steinberg::Vst::ProcessData d;
        d.processMode = Steinberg::Vst::kRealtime;
        d.symbolicSampleSize =
            sizeof(Sample) == 8 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
        d.numSamples = static_cast<Steinberg::int32>(in[0].size());
        d.numInputs = 1;
        d.numOutputs = 1;
        d.inputs = &input;
        d.outputs = &output;
        d.inputParameterChanges = changes;
        return d;
    }

    std::vector<Sample> in[2];
    std::vector<Sample> out[2];
    // Members rather than locals, so the channel-pointer arrays outlive data().
    Sample* in_ptrs[2] = {};
    Sample* out_ptrs[2] = {};
    Steinberg::Vst::AudioBusBuffers input{};
    Steinberg::Vst::AudioBusBuffers output{};

private:
    static void set_buffers(Steinberg::Vst::AudioBusBuffers& bus, Sample** ptrs) {
        // Fills the union member that matches Sample; the cast only renames double** or float** as
        // the SDK's matching pointer type.
        if constexpr (sizeof(Sample) == 8) {
            bus.channelBuffers64 = reinterpret_cast<Steinberg::Vst::Sample64**>(ptrs);
        } else {
            bus.channelBuffers32 = reinterpret_cast<Steinberg::Vst::Sample32**>(ptrs);
        }
    }
};

} // namespace tovrin::testing
