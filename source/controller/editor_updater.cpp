/*
 * Keeps a doubly linked list of updaters. The head, made from the controller's values and
 * parameter entries, binds no controls. Each editor's updater links itself in right after the head
 * when constructed and unlinks itself when destroyed. refreshAll walks from its updater to the end
 * of the list, so calling it on the head reaches every editor.
 */
#include "controller/editor_updater.h"

#include "toolkit/ccontrol.h"

namespace tovrin {

std::optional<std::size_t> parameterIndex(std::int32_t tag, std::size_t count) {
    // A negative tag is turned away before the cast: −1 gives nothing. So does a tag equal to
    // count, such as 3 when count is 3.
    if (tag < 0 || static_cast<std::size_t>(tag) >= count) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(tag);
}

EditorUpdater::EditorUpdater(const std::vector<double>* values, const fxparams::param_data* params)
    : valuesRef(values), paramListRef(params) {}

EditorUpdater::EditorUpdater(EditorUpdater& head)
    : valuesRef(head.valuesRef), paramListRef(head.paramListRef), prev(&head), next(head.next) {
    // The new updater goes between the head and the former first editor, whose prev then points
    // back to it.
    head.next = this;
    if (next) {
        next->prev = this;
    }
}

EditorUpdater::~EditorUpdater() {
    if (prev) {
        prev->next = next;
    }
    if (next) {
        next->prev = prev;
    }
}

void EditorUpdater::onViewAdded(VSTGUI::CFrame* /*frame*/, VSTGUI::CView* view) {
    // Resized on every add. After the first add this changes nothing unless the values have grown,
    // and existing slots are kept.
    controls.resize(valuesRef->size(), nullptr);
    auto* control = dynamic_cast<VSTGUI::CControl*>(view);
    if (!control) {
        return;
    }
    const auto id = parameterIndex(control->getTag(), controls.size());
    if (!id) {
        return;
    }
    controls[*id] = control;
    control->setValue(static_cast<float>((*valuesRef)[*id]));
    // paramListRef may hold fewer entries than there are values, so the default is set only for
    // IDs it covers.
    if (*id < paramListRef->size()) {
        control->setDefaultValue(static_cast<float>((*paramListRef)[*id].default_normalized));
    }
}

void EditorUpdater::onViewRemoved(VSTGUI::CFrame* /*frame*/, VSTGUI::CView* view) {
    auto* control = dynamic_cast<VSTGUI::CControl*>(view);
    if (!control) {
        return;
    }
    const auto id = parameterIndex(control->getTag(), controls.size());
    if (id) {
        // The slot is cleared even if another control with the same tag was registered after this
        // one.
        controls[*id] = nullptr;
    }
}

void EditorUpdater::refreshAll(std::size_t id) {
    for (EditorUpdater* updater = this; updater; updater = updater->next) {
        updater->refresh(id);
    }
}

void EditorUpdater::refresh(std::size_t id) {
    // The valuesRef check guards against the values having shrunk below the slot count. The head's
    // empty controls make it return here.
    if (id >= controls.size() || !controls[id] || id >= valuesRef->size()) {
        return;
    }
    controls[id]->setValue(static_cast<float>((*valuesRef)[id]));
    controls[id]->invalid();
}

} // namespace tovrin
