/*
 * Builds the editor's view tree in createGui(): a stretched background on the frame itself, and an
 * aspect-keeping container holding the panel, the Offset knob, the Fine and Gain dials, the Bypass
 * lamp and their labels. A readout label goes on top, and the ValueReadout attaches to it and
 * follows the four controls. Each view is wrapped in Resizeable with a fixed placement against its
 * parent. close() detaches the readout before the base class releases the frame.
 */
#include "editor/plugin_editor.h"

#include "controller/plugin_controller.h"
#include "editor/editor_platform.h"
#include "editor/readout_text.h"
#include "editor/resizeable.h"
#include "resource/tovrin_artwork.h"
#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"
#include "toolkit/events.h"
#include "views/checkbox.h"
#include "views/image.h"
#include "fx/parameter_total.h"
#include "views/knobs.h"
#include "views/readout_label.h"

#include <cstdlib>
#include <cstring>

namespace tovrin {

namespace {

using VSTGUI::CViewContainer;

// Knob travel in degrees, value 0 at seven o'clock, 1 at five o'clock; no quantisation.
constexpr float startAngle = -150.f;
constexpr float endAngle = 150.f;
constexpr int32_t noSteps = 0;
// Height-to-width ratio of the main container (the panel's proportions).
constexpr float panelAspect = 1.68f;

// Tags are the parameter IDs: the host's parameter lookup and the readout both read them back from
// the controls.
enum ParameterTag : int32_t { bypassTag = 0, offsetTag = 1, fineTag = 2, gainTag = 3 };

// Edges as (leftW, leftH), (topW, topH), (rightW, rightH), (bottomW, bottomH).
constexpr ResizeView fullParent{0, 0, 0, 0, 1, 0, 0, 1};
constexpr ResizeView offsetUnitLabel{0, 0, 0, 0.06f, 1, 0, 0, 0.09f};
constexpr ResizeView offsetKnob{0.5f, -0.196f, 0, 0.104f, 0.5f, 0.196f, 0, 0.496f};
constexpr ResizeView fineUnitLabel{0, 0, 0, 0.82f, 1, 0, 0, 0.84f};
constexpr ResizeView fineDial{0.5f, -0.125f, 0, 0.55f, 0.5f, 0.125f, 0, 0.8f};
constexpr ResizeView gainLabel{0.7f, -0.032f, 0, 0.9284f, 1, -0.08f, 0, 0.9452f};
constexpr ResizeView gainDial{0.7f, -0.032f, -0.3f, 0.968f, 1, -0.08f, 0, 0.92f};
constexpr ResizeView bypassLamp{0.6f, -0.225f, 0, 0.85f, 0.6f, 0, 0, 0.95f};
constexpr ResizeView ornament{0.1f, 0, 0, 0.74f, 0.3f, 0, 0.14992504f, 0.74f};
constexpr ResizeViewA mainContainer{0, 0, 0, 0, 1, 0, 0, 1, panelAspect};

// A left double-click returns a control to its default value.
bool isDefaultValueClick(VSTGUI::CControl*, VSTGUI::MouseDownEvent& event) {
    // Installed as CControl's default-value check in createGui, which assigns a class-level
    // function, so it applies to every CControl in the process.
    return event.buttonState.isLeft() && event.clickCount == 2;
}

using ImageView = Resizeable<Image, ResizeView>;

// Whether labels may appear over the resting picture: not when TOVRIN_EDITOR_OVERLAYS is "off".
bool overlaysWanted() {
    // Any other value, an empty one included, leaves overlays on; the variable is read each time
    // an editor is constructed.
    const char* setting = std::getenv("TOVRIN_EDITOR_OVERLAYS");
    return !setting || std::strcmp(setting, "off") != 0;
}

// The readout's lines for the parameter `tag`, from the controller's values and the sample
// rate the processor runs at.
ValueReadout::TextSource readoutSource(PluginController* controller) {
    // The lambda captures the raw controller pointer. On each call it reads every normalised
    // parameter value and hands readoutText the whole set, not only the value of `tag`; a negative
    // tag, such as an untagged control's, yields no lines.
    return [controller](int32_t tag) -> std::vector<std::string> {
        if (!controller || tag < 0)
            return {};
        double values[fxparams::parameter_total()];
        for (std::size_t id = 0; id < fxparams::parameter_total(); ++id)
            values[id] = controller->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(id));
        return readoutText(static_cast<std::size_t>(tag), values,
                           controller->getProcessorSampleRate());
    };
}

VSTGUI::CView* image(const ResizeView& place, const char* document, bool stretch = false) {
    return new ImageView(place, document, stretch);
}

} // namespace

// The tree is laid out at the design size of 82 × 143 and the window opens at `size`, which the
// base bounds. The readout's scale callback asks this editor on each call, so it follows later
// content-scale changes.
PluginEditor::PluginEditor(PluginController* controller, EditorUpdater& head,
                           const VSTGUI::CPoint& size)
    : ProgrammaticEditor(controller, VSTGUI::CPoint(designWidth, designHeight), size),
      EditorUpdater(head),
      readout(readoutSource(controller), overlaysWanted(), [this] { return getContentScaleFactor(); }) {}

Steinberg::tresult PLUGIN_API PluginEditor::isPlatformTypeSupported(Steinberg::FIDString type) {
    return editorPlatformTypeSupported(type);
}

void PluginEditor::createGui() {
    VSTGUI::CControl::CheckDefaultValueEventFunc = isDefaultValueClick;
    VSTGUI::IControlListener* listener = getController();

    VSTGUI::CFrame* root = getFrame();
    // Added to the frame, not to the container, so the background fills the whole window while the
    // container keeps the panel's proportions.
    root->addView(image(fullParent, artwork::background, true));
    auto* main = new Resizeable<CViewContainer, ResizeViewA>(mainContainer);
    root->addView(main);

    // Views draw in the order they are added, so the panel comes first and the ornament last
    // within the container.
    main->addView(image(fullParent, artwork::panel));
    main->addView(image(offsetUnitLabel, artwork::offset_unit_label));
    auto* offset = new Resizeable<SpecialKnob, ResizeView>(
        offsetKnob, listener, offsetTag, startAngle, endAngle, artwork::offset_scale,
        artwork::offset_ornament_ring, artwork::offset_star, artwork::offset_needle, noSteps);
    main->addView(offset);
    main->addView(image(fineUnitLabel, artwork::fine_unit_label));
    // The dial face is a separate image beneath the SpinKnob, which is given only the needle
    // artwork and the same placement.
    main->addView(image(fineDial, artwork::fine_dial_face));
    auto* fine = new Resizeable<SpinKnob, ResizeView>(fineDial, listener, fineTag, startAngle,
                                                      endAngle, artwork::fine_needle, noSteps);
    main->addView(fine);
    main->addView(image(gainLabel, artwork::gain_label));
    main->addView(image(gainDial, artwork::gain_dial_face));
    auto* gain = new Resizeable<SpinKnob, ResizeView>(gainDial, listener, gainTag, startAngle,
                                                      endAngle, artwork::gain_needle, noSteps);
    main->addView(gain);
    auto* bypass = new Resizeable<Checkbox, ResizeView>(bypassLamp, listener, bypassTag,
                                                        artwork::bypass_off, artwork::bypass_on);
    main->addView(bypass);
    main->addView(image(ornament, artwork::ornament));

    // Above everything: the readout's label.
    auto* label = new Resizeable<ReadoutLabel, ResizeView>(fullParent);
    // Added to the root after the container, so it lies above every control.
    root->addView(label);
    // The readout is attached to the label before it follows the controls, and close() detaches it
    // before the frame's views are released.
    readout.attach(root, label);
    for (VSTGUI::CControl* control : {static_cast<VSTGUI::CControl*>(offset),
                                      static_cast<VSTGUI::CControl*>(fine),
                                      static_cast<VSTGUI::CControl*>(gain),
                                      static_cast<VSTGUI::CControl*>(bypass)})
        readout.follow(control);
}

void PluginEditor::close() {
    readout.detach();
    ProgrammaticEditor::close();
}

} // namespace tovrin
