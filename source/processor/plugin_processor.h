// The audio half of the plug-in: one stereo bus each way, 32- and 64-bit samples processed in
// double precision, a constant reported latency of 11 ms, and every parameter change
// cross-faded over 50 ms between two copies of the effect chain.
//
// Threads: `process` on the host's audio thread; everything else on the main thread.
// `param_lock` guards the normalized values, the change flag and the host values; `process`
// holds it for the whole call and neither allocates nor waits on anything else.
//
// Which value counts (for each parameter):
// - The audio uses only values from `process`'s own parameter queue, from `setState` and the
//   defaults of `initialize`. Values the controller passes on (message_protocol.h) never reach
//   it: a host echoing its automation into the controller can neither override a value taken
//   from the queue nor move a change within a block.
// - `getState` writes the value the controller passed on when it arrived after the start of
//   the last `process` call and after the last `setState`, else the processor's own value.
//   A host delivers every change it queued in its next `process` call, so from that call on the
//   processor's own value is at least as new as anything the host set before it; until then
//   the host's value is the one the audio is about to take, and a save must not lose it.
#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "public.sdk/source/vst/vstcomponentbase.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace tovrin {

namespace testing {
struct ChainStateProbe;
} // namespace testing

class PluginProcessor : public Steinberg::Vst::ComponentBase,
                        public Steinberg::Vst::IComponent,
                        public Steinberg::Vst::IAudioProcessor,
                        public Steinberg::Vst::IProcessContextRequirements {
public:
    PluginProcessor();
    ~PluginProcessor() override;

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // IComponent
    Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type,
                                            Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type,
                                             Steinberg::Vst::BusDirection dir,
                                             Steinberg::int32 index,
                                             Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                                 Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type,
                                              Steinberg::Vst::BusDirection dir,
                                              Steinberg::int32 index,
                                              Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // IConnectionPoint: takes a host value message (kResultOk; kInvalidArgument for an ID out
    // of range or a value that is not a number, nothing changed); other messages as the base.
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;
    // IConnectionPoint: connects as the base, then tells the peer the sample rate set up, if
    // any (message_protocol.h).
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API
    getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                      Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult PLUGIN_API
    canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // IProcessContextRequirements
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

    OBJ_METHODS(PluginProcessor, ComponentBase)
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(ComponentBase)

private:
    // Tests read the chains' state vectors through it.
    friend struct testing::ChainStateProbe;

    template <typename Sample>
    void processBlock(Sample** in, Sample** out, Steinberg::int32 frames);
    // Frames of a block, in parts of at most chunk_frames, the input never sharing memory with
    // the output.
    template <typename Src, typename Sample>
    void processFrames(const Src* in_left, const Src* in_right, Sample* out_left, Sample* out_right,
                       Steinberg::int32 frames, std::int32_t length);
    void takeParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void startCrossFade(std::int32_t length);
    // Sends the sample rate set up to the connected controller, when there are both (main
    // thread only).
    void sendSampleRate();

    // A value the controller passed on, and the `process` round it arrived in.
    struct HostValueSlot {
        double value = 0.0;
        // process_round + 1 at arrival; 0: none.
        std::uint64_t round = 0;
    };

    std::mutex param_lock;
    std::vector<double> normalized;
    std::vector<HostValueSlot> host_values;
    // Counts `process` calls; a host value stands only within the round it arrived in.
    std::uint64_t process_round = 0;
    std::vector<double> exchange;
    std::vector<double> outgoing_values;
    std::vector<double> current_values;
    std::int32_t fade_remaining = 0;
    bool values_changed = false;
    double sample_rate = 0.0;
    std::int32_t fade_length = 1;
    std::vector<double> outgoing_state;
    std::vector<double> current_state;
    Steinberg::FUID controller_cid;
    // The rate the state vectors were sized for at the last activation; the chains run at it,
    // so a later setupProcessing without a new activation can never make them overrun.
    double chain_sample_rate = 0.0;
    // Frames of a block processed at a time; room (sized at construction) for both chains'
    // outputs when they must be computed before they are mixed, and for a copy of the input
    // when the host passes the same buffers in and out.
    static constexpr Steinberg::int32 chunk_frames = 512;
    std::vector<double> chain_scratch;
    std::vector<double> input_copy;
};

} // namespace tovrin
