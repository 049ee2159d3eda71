/*
 * Turns control gestures into host edits. controlBeginEdit and controlEndEdit count nested
 * gestures per parameter and send beginEdit and endEdit only on the first begin and the last end.
 * Inside a gesture, valueChanged sends performEdit, stores the value, and pushes it to every
 * editor through the head updater.
 */
#include "controller/edit_helper.h"

#include "toolkit/ccontrol.h"

namespace tovrin {

EditHelper::EditHelper() : headUpdater(&paramValues, &paramList) {}

void EditHelper::sizeToParameterList() {
    paramValues.clear();
    for (const fxparams::ParamEntry& entry : paramList.entries) {
        paramValues.push_back(entry.default_normalized);
    }
    // editCounts has the same length as paramValues, so a tag that passes one bound also fits the
    // other.
    editCounts.assign(paramList.size(), 0);
}

void EditHelper::valueChanged(VSTGUI::CControl* control) {
    if (!control) {
        return;
    }
    const float value = control->getValue();
    const auto id = parameterIndex(control->getTag(), paramValues.size());
    // A change outside a gesture is dropped before either the host or the stored value sees it.
    if (!id || editCounts[*id] == 0) {
        return;
    }
    if (handler) {
        handler->performEdit(static_cast<Steinberg::Vst::ParamID>(*id), value);
    }
    // The host gets the control's value as it is; the stored copy is clamped to 0 … 1.
    paramValues[*id] = fxparams::clamp(value, 0.0, 1.0);
    headUpdater.refreshAll(*id);
}

int32_t EditHelper::controlModifierClicked(VSTGUI::CControl* /*control*/,
                                           VSTGUI::CButtonState /*button*/) {
    return 0; // the control handles the click itself
}

void EditHelper::controlBeginEdit(VSTGUI::CControl* control) {
    if (!control) {
        return;
    }
    const auto id = parameterIndex(control->getTag(), editCounts.size());
    if (!id) {
        return;
    }
    // With nested gestures, two begins take the count from 0 to 1 to 2 and send one beginEdit. The
    // ends take it from 2 to 1 silently, then from 1 to 0 with endEdit.
    if (editCounts[*id]++ == 0 && handler) {
        handler->beginEdit(static_cast<Steinberg::Vst::ParamID>(*id));
    }
}

void EditHelper::controlEndEdit(VSTGUI::CControl* control) {
    if (!control) {
        return;
    }
    const auto id = parameterIndex(control->getTag(), editCounts.size());
    // An end with no matching begin is ignored, so the count never goes below 0.
    if (!id || editCounts[*id] == 0) {
        return;
    }
    if (--editCounts[*id] == 0 && handler) {
        handler->endEdit(static_cast<Steinberg::Vst::ParamID>(*id));
    }
}

void EditHelper::controlTagWillChange(VSTGUI::CControl* /*control*/) {}

void EditHelper::controlTagDidChange(VSTGUI::CControl* /*control*/) {}

} // namespace tovrin
