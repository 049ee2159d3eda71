// One instance of a plug-in's audio effect: its component and audio processor, its edit
// controller, and the host's side of their life cycle. Everything runs on the calling thread
// (the tool is offline): set-up, processing and teardown happen in the order VST 3 hosts use.
#pragma once

#include "hosting/component_handler.h"
#include "hosting/parameter_changes.h"
#include "hosting/plugin_module.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tovrin_host {

struct ParameterDescription {
    Steinberg::Vst::ParamID id = 0;
    std::string title;
    std::string short_title;
    std::string units;
    Steinberg::int32 step_count = 0;
    double default_normalized = 0.0;
    Steinberg::int32 flags = 0;
};

struct BusDescription {
    std::string name;
    Steinberg::int32 channels = 0;
    Steinberg::int32 bus_type = 0; // Vst::BusTypes
    Steinberg::uint32 flags = 0;   // Vst::BusInfo::BusFlags
};

// A parameter value to deliver: its ID and normalized value.
using ParameterValue = std::pair<Steinberg::Vst::ParamID, double>;

class PluginInstance {
public:
    // Creates the first audio effect class of the module ("Audio Module Class"), its edit
    // controller when it has one, initialises and connects both and hands the component state
    // to the controller. Null with a one-line error when anything fails.
    static std::unique_ptr<PluginInstance> create(PluginModule& module, std::string& error);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    const std::string& class_name() const { return class_name_; }
    // The class ID of the audio effect (its component), as presets name it.
    const Steinberg::FUID& class_id() const { return class_id_; }
    bool has_controller() const { return controller_ != nullptr; }
    // The edit controller (null without one), for its editor.
    Steinberg::Vst::IEditController* edit_controller() const { return controller_; }
    // Receives the controller's edits (null: dropped).
    void set_edit_listener(ComponentHandler::EditListener listener);

    std::vector<BusDescription> audio_buses(Steinberg::Vst::BusDirection direction) const;
    Steinberg::int32 event_bus_count(Steinberg::Vst::BusDirection direction) const;

    // The controller's parameter list (empty without a controller).
    const std::vector<ParameterDescription>& parameters() const { return parameters_; }
    std::string value_text(Steinberg::Vst::ParamID id, double normalized) const;
    // The controller's normalized value of a parameter (0 without a controller).
    double parameter_value(Steinberg::Vst::ParamID id) const;

    // The two states a host stores with a project or preset: the component's, and the edit
    // controller's (has_controller_state is false when there is no controller or it keeps no
    // state). False with a one-line error when the plug-in does not give them.
    bool save_state(Steinberg::IBStream& component_state, Steinberg::IBStream& controller_state,
                    bool& has_controller_state, std::string& error);
    // Restores them as a host opening a project does (call before start): the component state
    // into the component and into an edit controller of its own class, then the controller
    // state, when given, into the controller. The streams are read from their start. False with
    // a one-line error when the plug-in refuses a state (a controller that keeps no state of its
    // own may ignore the controller state).
    bool load_state(Steinberg::IBStream& component_state, Steinberg::IBStream* controller_state,
                    std::string& error);

    // Sets the main buses to `channels` (1 or 2) on both sides, keeping other buses as they
    // are. False when the plug-in refuses; its main buses then keep their arrangement.
    bool set_main_channels(int channels);
    int main_input_channels() const;
    int main_output_channels() const;

    // setupProcessing, setActive(true), setProcessing(true). precision is 32 or 64.
    bool start(double sample_rate, int max_block, int precision, bool offline, std::string& error);
    // Delivers values with one block of silence, then restarts processing (deactivate,
    // activate) so that the first audio block starts from them, from silence, rather than
    // moving toward them. Also tells the controller. Call after start.
    bool apply_initial_values(const std::vector<ParameterValue>& values, std::string& error);
    Steinberg::uint32 latency_samples() const;
    Steinberg::uint32 tail_samples() const;

    // Processes frames (≤ max_block) of planar channels through the main buses; other buses get
    // silence. in has main_input_channels() channels (null: silence), out
    // main_output_channels() (null: dropped); changes may be null. Returns false when the plug-in
    // reports an error.
    bool process(const double* const* in, double* const* out, int frames,
                 ParameterChanges* changes);

    // setProcessing(false), setActive(false). Also done by the destructor.
    void stop();

private:
    PluginInstance() = default;
    bool allocate_buffers(int max_block);
    std::vector<Steinberg::Vst::SpeakerArrangement>
    current_arrangements(Steinberg::Vst::BusDirection direction) const;

    struct Objects; // the SDK objects, kept out of this header
    std::unique_ptr<Objects> objects_;
    std::string class_name_;
    Steinberg::FUID class_id_;
    Steinberg::Vst::IComponent* component_ = nullptr;
    Steinberg::Vst::IAudioProcessor* processor_ = nullptr;
    Steinberg::Vst::IEditController* controller_ = nullptr;
    std::vector<ParameterDescription> parameters_;

    bool active_ = false;
    bool processing_ = false;
    Steinberg::Vst::ProcessSetup setup_{};
    Steinberg::int64 position_ = 0;

    // Per-bus channel pointers and sample storage for the current precision.
    std::vector<Steinberg::Vst::AudioBusBuffers> inputs_, outputs_;
    std::vector<std::vector<void*>> input_pointers_, output_pointers_;
    std::vector<std::vector<float>> storage32_;
    std::vector<std::vector<double>> storage64_;
};

// A module and one instance of its effect, torn down in the right order (instance first).
struct LoadedPlugin {
    std::unique_ptr<PluginModule> module;
    std::unique_ptr<PluginInstance> instance;

    // Loads the bundle and creates the instance; false with a one-line error.
    bool load(const std::string& bundle, std::string& error) {
        module = PluginModule::load(bundle, error);
        if (module)
            instance = PluginInstance::create(*module, error);
        return instance != nullptr;
    }
};

} // namespace tovrin_host
