/*
 * Implements a control's value, its gesture protocol and its return-to-default click. Values are
 * bounded to [min, max] by bounceValue, and every setter ignores NaN. A nested edit count makes
 * only the outermost beginEdit/endEdit pair report to the listeners and the frame. The
 * default-value rule runs as a view event listener registered at construction. Repaint tracking
 * compares the value with oldValue, the value last drawn. applyDefaultValue shows the expected
 * order: beginEdit, setValue, valueChanged, endEdit, setDirty.
 */
#include "toolkit/ccontrol.h"

#include <algorithm>
#include <cmath>

#include "toolkit/cframe.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {
namespace {

// Calls `call` on the main listener, then on each further listener. Listeners may
// (un)register during the calls; nothing is allocated.
template <typename Call>
void tellListeners(IControlListener* main, const std::vector<IControlListener*>& extras,
                   Call call) {
    // Listeners are reached by index and size() is re-read each pass, so a push_back during a call
    // cannot invalidate an iterator.
    if (main)
        call(main);
    for (size_t i = 0; i < extras.size(); ++i)
        call(extras[i]);
}

// Super is removed from a copy of the modifiers, so holding it does not stop a match; the event
// itself is left unchanged.
bool isDefaultValueClick(CControl* /*control*/, MouseDownEvent& event) {
    Modifiers modifiers = event.modifiers;
    modifiers.remove(ModifierKey::Super);
    return event.buttonState.isLeft() && modifiers.is(ModifierKey::Control);
}

} // namespace

CControl::CheckDefaultValueEventFuncT CControl::CheckDefaultValueEventFunc = isDefaultValueClick;
int32_t CControl::kZoomModifier = kShift;

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag)
    : CView(size), tag(tag), listener(listener) {
    setTransparency(false);
    setMouseEnabled(true);
    // The listener is a member, so it lives exactly as long as the control that registered it.
    registerViewEventListener(&defaultValueListener);
}

void CControl::DefaultValueListener::viewOnEvent(CView* view, Event& event) {
    MouseDownEvent* down = asMouseDownEvent(event);
    auto* control = dynamic_cast<CControl*>(view);
    if (!down || !control || !CheckDefaultValueEventFunc ||
        !CheckDefaultValueEventFunc(control, *down))
        return;
    // Consuming the down and ignoring its follow-up moves and up keeps the control's own drag
    // handling from acting on this click.
    control->applyDefaultValue();
    down->consumed = true;
    down->ignoreFollowUpMoveAndUpEvents(true);
}

bool CControl::applyDefaultValue() {
    // A default outside [min, max] is bounded by setValue, so it never equals the value. With max
    // 1 and default 1.5, each click opens a new gesture that stores 1.
    if (defaultValue == value)
        return false;
    // A listener told during the gesture may take the control out of its tree; this reference
    // keeps `this` valid until the end.
    const SharedPointer<CControl> keepAlive(this);
    beginEdit();
    setValue(defaultValue);
    valueChanged();
    endEdit();
    setDirty();
    return true;
}

// --- Value ---

void CControl::bounceValue() {
    if (value > maxValue)
        value = maxValue;
    else if (value < minValue)
        value = minValue;
}

void CControl::setValue(float newValue) {
    if (std::isnan(newValue))
        return;
    value = newValue;
    // With min 0 and max 1, setValue(2) stores 1.
    bounceValue();
}

float CControl::getValueNormalized() const {
    const float range = getRange();
    // With min -1, max 1 and value 0, this returns 0.5.
    return range == 0.f ? 0.f : (value - minValue) / range;
}

void CControl::setValueNormalized(float normalized) {
    if (std::isnan(normalized))
        return;
    const float range = getRange();
    if (range == 0.f) {
        setValue(minValue);
        return;
    }
    // A normalized value of 1.5 is clamped to 1 and stores max.
    setValue(minValue + std::clamp(normalized, 0.f, 1.f) * range);
}

void CControl::setMin(float newMin) {
    if (std::isnan(newMin))
        return;
    minValue = newMin;
    bounceValue();
}

void CControl::setMax(float newMax) {
    if (std::isnan(newMax))
        return;
    maxValue = newMax;
    bounceValue();
}

void CControl::setDefaultValue(float newDefault) {
    // The default is not bounded here, so it may lie outside [min, max].
    if (!std::isnan(newDefault))
        defaultValue = newDefault;
}

// --- Tag and listeners ---

void CControl::setTag(int32_t newTag) {
    // The listener hears both before and after the change, so it can look the control up under its
    // old tag and again under its new one.
    if (listener)
        listener->controlTagWillChange(this);
    tag = newTag;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::registerControlListener(IControlListener* extra) {
    // Null and duplicates are ignored, so each listener is told at most once per report.
    if (extra &&
        std::find(extraListeners.begin(), extraListeners.end(), extra) == extraListeners.end())
        extraListeners.push_back(extra);
}

void CControl::unregisterControlListener(IControlListener* extra) {
    // Erase-remove drops every copy; an unknown pointer leaves the list unchanged.
    extraListeners.erase(std::remove(extraListeners.begin(), extraListeners.end(), extra),
                         extraListeners.end());
}

// --- Gestures ---
// Each call keeps the control alive, since a listener may take it out of its tree.

void CControl::beginEdit() {
    // Only the step from 0 to 1 reports; nested calls only count.
    if (++editCount != 1)
        return;
    const SharedPointer<CControl> keepAlive(this);
    tellListeners(listener, extraListeners,
                  [this](IControlListener* l) { l->controlBeginEdit(this); });
    if (CFrame* frame = getFrame())
        frame->beginEdit(tag);
}

void CControl::endEdit() {
    // A zero count returns before decrementing, so an unmatched endEdit cannot wrap the count.
    if (editCount == 0 || --editCount != 0)
        return;
    const SharedPointer<CControl> keepAlive(this);
    // The frame hears the end before the listeners, mirroring beginEdit's order so that the two
    // notifications nest.
    if (CFrame* frame = getFrame())
        frame->endEdit(tag);
    tellListeners(listener, extraListeners,
                  [this](IControlListener* l) { l->controlEndEdit(this); });
}

void CControl::valueChanged() {
    const SharedPointer<CControl> keepAlive(this);
    tellListeners(listener, extraListeners, [this](IControlListener* l) { l->valueChanged(this); });
}

bool CControl::removed(CView* parent) {
    if (isAttached() && editCount > 0) {
        // Forcing the count to 1 lets the single endEdit reach zero and report, however deeply the
        // edits were nested.
        editCount = 1;
        endEdit();
    }
    return CView::removed(parent);
}

// --- Repaint ---

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    if (state)
        oldValue = value != -1.f ? -1.f : 0.f;
    else
        oldValue = value;
}

bool CControl::isDirty() const {
    return oldValue != value || CView::isDirty();
}

} // namespace VSTGUI
