// Binds an editor's controls to parameters by their tags as the frame adds and removes views,
// and links the open editors into one list through which the controller pushes value changes
// to their controls. The controller owns the list's head, which binds no controls; every
// editor derives from EditorUpdater and is linked in, right after the head, while it exists.
// Main (user-interface) thread only.
#pragma once

#include "fx/fxparams.h"
#include "toolkit/iviewaddedremovedobserver.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace VSTGUI {
class CControl;
}

namespace tovrin {

// The parameter ID that a control tag or a host index names, or nothing when it is not below
// `count` (negative values included).
std::optional<std::size_t> parameterIndex(std::int32_t tag, std::size_t count);

class EditorUpdater : public virtual VSTGUI::IViewAddedRemovedObserver {
public:
    // The head of a list, reading the controller's values (one per parameter, normalized) and
    // its parameter entries. Neither is owned; both outlive the whole list.
    EditorUpdater(const std::vector<double>* values, const fxparams::param_data* params);
    // An editor's updater, linked in directly after `head`.
    explicit EditorUpdater(EditorUpdater& head);
    // Unlinks this updater from its list.
    ~EditorUpdater() override;

    EditorUpdater(const EditorUpdater&) = delete;
    EditorUpdater& operator=(const EditorUpdater&) = delete;

    // Registers a control under its tag's parameter and gives it the stored and the default
    // value (no redraw). Other views and out-of-range tags are ignored.
    void onViewAdded(VSTGUI::CFrame* frame, VSTGUI::CView* view) override;
    // Clears the slot of the control's tag, whichever control is registered there.
    void onViewRemoved(VSTGUI::CFrame* frame, VSTGUI::CView* view) override;

    // Sets the control of parameter `id` to the stored value and redraws it, in this updater
    // and every updater after it.
    void refreshAll(std::size_t id);

    EditorUpdater* getNext() const { return next; }

private:
    void refresh(std::size_t id);

    const std::vector<double>* valuesRef;
    const fxparams::param_data* paramListRef;
    // Empty until the first view is added, then one slot per parameter.
    std::vector<VSTGUI::CControl*> controls;
    EditorUpdater* prev = nullptr;
    EditorUpdater* next = nullptr;
};

} // namespace tovrin
