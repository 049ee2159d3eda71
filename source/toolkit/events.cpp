/*
 * Builds events and bridges them to the older mouse API. Each Event takes the next id from a
 * file-wide counter and a timestamp from the platform factory. The buttonState functions fold
 * modifiers, buttons and click count into a CButtonState word. applyMouseEventResult maps a
 * handler's CMouseEventResult onto the event's consume bits, and the as… helpers narrow an Event
 * by checking its type tag first and then its class.
 */
#include "toolkit/events.h"

#include <initializer_list>

#include "toolkit/platform/platformfactory.h"

namespace VSTGUI {
namespace {

// Shared by all events and pre-incremented, so the first event made gets id 1.
uint64_t nextEventId = 0;

uint64_t platformTicks() {
    const IPlatformFactory* factory = getPlatformFactory();
    // Without a platform every timestamp is 0.
    return factory ? factory->getTicks() : 0;
}

} // namespace

Event::Event(EventType type) : type(type), id(++nextEventId), timestamp(platformTicks()) {}

const Event& noEvent() {
    static const Event none;
    return none;
}

int32_t buttonStateFromModifiers(const Modifiers& modifiers) {
    int32_t state = 0;
    if (modifiers.has(ModifierKey::Shift))
        state |= kShift;
    if (modifiers.has(ModifierKey::Control))
        state |= kControl;
    if (modifiers.has(ModifierKey::Alt))
        state |= kAlt;
    return state;
}

CButtonState buttonStateFromMouseEvent(const MouseEvent& event) {
    int32_t state = buttonStateFromModifiers(event.modifiers);
    if (event.buttonState.has(MouseButton::Left))
        state |= kLButton;
    if (event.buttonState.has(MouseButton::Middle))
        state |= kMButton;
    if (event.buttonState.has(MouseButton::Right))
        state |= kRButton;
    const auto* click = dynamic_cast<const MouseDownUpMoveEvent*>(&event);
    // Enter and exit events are not MouseDownUpMoveEvent, so the cast fails and they never get the
    // double-click bit; a click count of 3 still sets it.
    if (click && click->clickCount > 1)
        state |= kDoubleClick;
    return CButtonState(state);
}

void applyMouseEventResult(MouseDownUpMoveEvent& event, CMouseEventResult result) {
    switch (result) {
    case kMouseEventHandled:
    case kMouseMoveEventHandledButDontNeedMoreEvents:
        event.consumed = true;
        break;
    case kMouseDownEventHandledButDontNeedMovedOrUpEvents:
        event.consumed = true;
        // Both bits end up set: consumed.data becomes 1 | 4 = 5.
        event.ignoreFollowUpMoveAndUpEvents(true);
        break;
    // These leave consumed as it was, so an earlier consume is not undone.
    case kMouseEventNotImplemented:
    case kMouseEventNotHandled:
        break;
    }
}

namespace {

// Checked by type and by class, so an event built with a mismatching type is never misread.
template <typename T> T* eventAs(Event& event, std::initializer_list<EventType> types) {
    // The first matching type decides; an event whose class does not fit its type yields null from
    // the cast.
    for (EventType type : types)
        if (event.type == type)
            return dynamic_cast<T*>(&event);
    return nullptr;
}

} // namespace

MouseDownEvent* asMouseDownEvent(Event& event) {
    return eventAs<MouseDownEvent>(event, {EventType::MouseDown});
}

MouseWheelEvent* asMouseWheelEvent(Event& event) {
    return eventAs<MouseWheelEvent>(event, {EventType::MouseWheel});
}

KeyboardEvent* asKeyboardEvent(Event& event) {
    return eventAs<KeyboardEvent>(event, {EventType::KeyDown, EventType::KeyUp});
}

MouseDownUpMoveEvent* asMouseDownUpMoveEvent(Event& event) {
    return eventAs<MouseDownUpMoveEvent>(
        event, {EventType::MouseDown, EventType::MouseMove, EventType::MouseUp});
}

MousePositionEvent* asMousePositionEvent(Event& event) {
    return eventAs<MousePositionEvent>(event, {EventType::MouseDown, EventType::MouseMove,
                                               EventType::MouseUp, EventType::MouseEnter,
                                               EventType::MouseExit, EventType::MouseWheel});
}

} // namespace VSTGUI
