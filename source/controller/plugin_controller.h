// The edit-controller half of the plug-in: publishes the parameter list, converts values to
// and from text, keeps its own copy of the normalized values in step with the processor
// (through the component state and setParamNormalized), stores the editor's size in its own
// state and creates the editor. Values reach the processor through the host; the controller
// also passes each value set with setParamNormalized on to the processor as a message
// (processor/message_protocol.h), so that a save before the host's next `process` keeps it,
// and learns from the processor the sample rate it runs at, for the editor's readout.
// Everything it knows about the parameters comes from runs of `describe` made in the
// constructor.
//
// Controller state: empty, or 9 little-endian bytes: version 1 (8 bits), then the editor's
// width and height in unscaled pixels (signed 32 bits each).
//
// Threads: every method on the host's main (user-interface) thread; no locks.
#pragma once

#include "controller/edit_helper.h"
#include "controller/editor_menu.h"
#include "controller/size_saver.h"
#include "controller/web_page.h"
#include "fx/param_str.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/vstcomponentbase.h"
#include "toolkit/cpoint.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tovrin {

class PluginController : public Steinberg::Vst::ComponentBase,
                         public Steinberg::Vst::IEditController,
                         public Steinberg::Vst::IEditController2,
                         public SizeSaver,
                         public EditHelper {
public:
    // `openPage` shows the maker's page for Help and About.
    explicit PluginController(WebPageOpener openPage = openWebPage);
    ~PluginController() override = default;

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // IEditController
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API
    getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                          Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(
        Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(
        Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API
    setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    // IEditController2
    Steinberg::tresult PLUGIN_API setKnobMode(Steinberg::Vst::KnobMode mode) override;
    Steinberg::tresult PLUGIN_API openHelp(Steinberg::TBool onlyCheck) override;
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool onlyCheck) override;

    // SizeSaver: both store the size as given; saveSize also marks the controller state
    // dirty (IComponentHandler2::setDirty) when the panel's scale changes (see panelScale).
    void saveOpeningSize(std::int32_t width, std::int32_t height) override;
    void saveSize(std::int32_t width, std::int32_t height) override;

    // IConnectionPoint: takes the processor's sample rate message (kResultOk); other messages
    // as the base.
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

    // The sample rate the processor runs at, in Hz, as it last told; 0 while unknown.
    double getProcessorSampleRate() const { return processorSampleRate; }

    // The editor's menu, in the order shown (editor_menu.h).
    std::vector<MenuEntry> menuEntries() const;
    // Does what the menu item `action` stands for. Values change as the user's edits: each
    // reaches the host as beginEdit, performEdit and endEdit, several of them within one group
    // edit where the host offers that (IComponentHandler2).
    void runMenuAction(MenuAction action);
    // Sets parameters (ID, normalized value) as one edit of the user's; IDs out of range and
    // values that are not numbers are left out, values clamped to 0 ... 1.
    void editValues(const std::vector<std::pair<Steinberg::Vst::ParamID, double>>& values);

    // The handler the host gave, for the editor; may be null.
    Steinberg::Vst::IComponentHandler* getComponentHandler() const { return componentHandler; }

    OBJ_METHODS(PluginController, ComponentBase)
    // IPluginBase and IConnectionPoint come from ComponentBase.
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Vst::IEditController)
    DEF_INTERFACE(Steinberg::Vst::IEditController2)
    END_DEFINE_INTERFACES(ComponentBase)
    REFCOUNT_METHODS(ComponentBase)

private:
    Steinberg::tresult showMakerPage(Steinberg::TBool onlyCheck);
    // The size (unscaled pixels) a new editor is created with: the saved size when it is one,
    // else the editor's default.
    VSTGUI::CPoint editorSize() const;
    // The scale the panel is drawn at in a window of `size` (unscaled pixels): the largest
    // multiple of the editor's design size that fits. What lies beside it is black band.
    static double panelScale(const VSTGUI::CPoint& size);

    std::int32_t savedWidth = 0;
    std::int32_t savedHeight = 0;
    fxparams::param_str textConverter;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> componentHandler;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler2> componentHandler2;
    WebPageOpener openPage;
    double processorSampleRate = 0;
};

} // namespace tovrin
