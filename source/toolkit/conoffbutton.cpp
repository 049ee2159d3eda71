/*
 * Implements a two-state button whose value flips between minimum and maximum on a completed left
 * click or a plain Return. Mouse-down opens an edit gesture and moves are swallowed while it
 * lasts. Mouse-up toggles only when released inside the view, then closes the gesture. Cancel
 * closes it without a change.
 */
#include "toolkit/conoffbutton.h"

#include "toolkit/sharedpointer.h"

namespace VSTGUI {

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32_t tag,
                           CBitmap* /*background*/, int32_t style)
    : CControl(size, listener, tag), style(style) {
    setWantsFocus(true);
}

// Paints nothing; it only clears the dirty state.
void COnOffButton::draw(CDrawContext* /*context*/) {
    setDirty(false);
}

void COnOffButton::toggle() {
    value = value == getMax() ? getMin() : getMax();
}

void COnOffButton::onMouseDownEvent(MouseDownEvent& event) {
    if (!event.buttonState.has(MouseButton::Left))
        return;
    beginEdit();
    event.consumed = true;
}

void COnOffButton::onMouseMoveEvent(MouseMoveEvent& event) {
    if (isEditing())
        event.consumed = true;
}

void COnOffButton::onMouseUpEvent(MouseUpEvent& event) {
    const SharedPointer<COnOffButton> keepAlive(this);
    // Both the view size and the event position are in parent coordinates, so releasing outside
    // the button changes nothing.
    if (isEditing() && getViewSize().pointInside(event.mousePosition)) {
        toggle();
        invalid();
        valueChanged();
    }
    endEdit();
    event.consumed = true;
}

void COnOffButton::onMouseCancelEvent(MouseCancelEvent& event) {
    endEdit();
    event.consumed = true;
}

void COnOffButton::onKeyboardEvent(KeyboardEvent& event) {
    // Return with any modifier held is left for other handlers.
    if (event.type != EventType::KeyDown || event.virt != VirtualKey::Return ||
        !event.modifiers.empty())
        return;
    const SharedPointer<COnOffButton> keepAlive(this);
    toggle();
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
    event.consumed = true;
}

} // namespace VSTGUI
