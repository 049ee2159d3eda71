// The controller's parameter values and the listener of every parameter control in every
// open editor. It turns the user's gestures into the host's beginEdit/performEdit/endEdit,
// counting nested gestures per parameter so that the host sees one pair, stores each edited
// value and mirrors it into all open editors. Value changes outside a gesture are dropped.
// A control's tag is its parameter ID and its value the normalized value.
// Main (user-interface) thread only.
#pragma once

#include "controller/editor_updater.h"
#include "fx/fxparams.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "toolkit/icontrollistener.h"

#include <cstdint>
#include <vector>

namespace tovrin {

class EditHelper : public VSTGUI::IControlListener {
public:
    EditHelper();
    ~EditHelper() override = default;

    EditHelper(const EditHelper&) = delete;
    EditHelper& operator=(const EditHelper&) = delete;

    void valueChanged(VSTGUI::CControl* control) override;
    int32_t controlModifierClicked(VSTGUI::CControl* control, VSTGUI::CButtonState button) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;
    void controlTagWillChange(VSTGUI::CControl* control) override;
    void controlTagDidChange(VSTGUI::CControl* control) override;

    // The head of the list of open editors; an editor's updater is constructed from it.
    EditorUpdater& getHeadUpdater() { return headUpdater; }

protected:
    // Sizes the values and the gesture counts to the parameter list: every value at its
    // parameter's default (as the processor starts), every count 0.
    void sizeToParameterList();

    // Declared first so that it is destroyed last, after everything it points at.
    EditorUpdater headUpdater;
    // The host's handler, told of every gesture; may be null.
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> handler;
    // Normalized value per parameter ID, each in 0 … 1.
    std::vector<double> paramValues;
    // Parameter entries in ID order, bypass first.
    fxparams::param_data paramList;
    // Per parameter ID, the gestures begun and not yet ended.
    std::vector<std::int32_t> editCounts;
};

} // namespace tovrin
