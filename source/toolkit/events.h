// Input events as the frame delivers them to views: mouse (down, move, up, cancel, enter,
// exit), wheel and keyboard. Positions are in the receiving view's parent coordinates (the
// coordinates of its getViewSize()). An event is handled by setting `consumed`.
// Events are move-only values; constructing one reads the platform clock (0 without a
// platform) and allocates nothing. Main (user-interface) thread only.
#pragma once

#include <cstdint>

#include "toolkit/cbuttonstate.h"
#include "toolkit/cpoint.h"
#include "toolkit/modifiers.h"

namespace VSTGUI {

enum class EventType : uint32_t {
    Unknown = 0,
    MouseDown = 1,
    MouseMove = 2,
    MouseUp = 3,
    MouseCancel = 4,
    MouseEnter = 5,
    MouseExit = 6,
    MouseWheel = 7,
    ZoomGesture = 8,
    KeyUp = 9,
    KeyDown = 10,
};

// Bit 0: handled. Bit 2: a handled mouse down wants no move or up events (no capture).
struct EventConsumeState {
    static constexpr uint32_t kHandled = 1 << 0;
    static constexpr uint32_t kIgnoreFollowUpEvents = 1 << 2;

    // Sets or clears only the handled bit.
    EventConsumeState& operator=(bool state) {
        data = state ? (data | kHandled) : (data & ~kHandled);
        return *this;
    }
    operator bool() const { return (data & kHandled) != 0; }
    void reset() { data = 0; }

    uint32_t data = 0;
};

struct Event {
    explicit Event(EventType type = EventType::Unknown);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;
    virtual ~Event() = default;

    EventType type;
    // Increases with every event made.
    uint64_t id;
    // Platform clock in milliseconds when the event was made.
    uint64_t timestamp;
    EventConsumeState consumed;
};

struct ModifierEvent : Event {
    using Event::Event;
    Modifiers modifiers;
};

struct MousePositionEvent : ModifierEvent {
    using ModifierEvent::ModifierEvent;
    CPoint mousePosition;
};

enum class MouseButton : uint32_t {
    None = 0,
    Left = 1 << 1,
    Middle = 1 << 2,
    Right = 1 << 3,
    Fourth = 1 << 4,
    Fifth = 1 << 5,
};

// The mouse buttons held. A double click is a click count of 2, not a button bit.
struct MouseEventButtonState {
    constexpr MouseEventButtonState() = default;
    constexpr MouseEventButtonState(MouseButton button) : data(static_cast<uint32_t>(button)) {}

    // Exactly this button, no other.
    bool isLeft() const { return is(MouseButton::Left); }
    bool isMiddle() const { return is(MouseButton::Middle); }
    bool isRight() const { return is(MouseButton::Right); }
    bool is(MouseButton button) const { return data == static_cast<uint32_t>(button); }
    // This button among others.
    bool has(MouseButton button) const { return (data & static_cast<uint32_t>(button)) != 0; }
    bool empty() const { return data == 0; }
    void add(MouseButton button) { data |= static_cast<uint32_t>(button); }
    void set(MouseButton button) { data = static_cast<uint32_t>(button); }
    void clear() { data = 0; }

    friend bool operator==(const MouseEventButtonState& a, const MouseEventButtonState& b) {
        return a.data == b.data;
    }
    friend bool operator!=(const MouseEventButtonState& a, const MouseEventButtonState& b) {
        return a.data != b.data;
    }

    uint32_t data = 0;
};

struct MouseEvent : MousePositionEvent {
    using MousePositionEvent::MousePositionEvent;
    MouseEventButtonState buttonState;
};

struct MouseDownUpMoveEvent : MouseEvent {
    using MouseEvent::MouseEvent;
    // 1 for a single click (0 where the platform does not count), 2 for a double click.
    uint32_t clickCount = 0;
    // Marks a handled down as wanting no capture (no move or up events).
    void ignoreFollowUpMoveAndUpEvents(bool state) {
        consumed.data = state ? (consumed.data | EventConsumeState::kIgnoreFollowUpEvents)
                              : (consumed.data & ~EventConsumeState::kIgnoreFollowUpEvents);
    }
    bool ignoreFollowUpMoveAndUpEvents() const {
        return (consumed.data & EventConsumeState::kIgnoreFollowUpEvents) != 0;
    }
};

struct MouseDownEvent : MouseDownUpMoveEvent {
    MouseDownEvent() : MouseDownUpMoveEvent(EventType::MouseDown) {}
    MouseDownEvent(const CPoint& position, MouseEventButtonState buttons) : MouseDownEvent() {
        mousePosition = position;
        buttonState = buttons;
    }
};

struct MouseMoveEvent : MouseDownUpMoveEvent {
    MouseMoveEvent() : MouseDownUpMoveEvent(EventType::MouseMove) {}
    explicit MouseMoveEvent(const CPoint& position, MouseEventButtonState buttons = {})
        : MouseMoveEvent() {
        mousePosition = position;
        buttonState = buttons;
    }
};

struct MouseUpEvent : MouseDownUpMoveEvent {
    MouseUpEvent() : MouseDownUpMoveEvent(EventType::MouseUp) {}
    MouseUpEvent(const CPoint& position, MouseEventButtonState buttons) : MouseUpEvent() {
        mousePosition = position;
        buttonState = buttons;
    }
};

// The platform or the toolkit took the pointer away from a drag; there is no position.
struct MouseCancelEvent : Event {
    MouseCancelEvent() : Event(EventType::MouseCancel) {}
};

struct MouseEnterEvent : MouseEvent {
    MouseEnterEvent() : MouseEvent(EventType::MouseEnter) {}
};

struct MouseExitEvent : MouseEvent {
    MouseExitEvent() : MouseEvent(EventType::MouseExit) {}
};

struct MouseWheelEvent : MousePositionEvent {
    enum Flags : uint32_t {
        DirectionInvertedFromDevice = 1 << 0,
        PreciseDeltas = 1 << 1,
    };
    MouseWheelEvent() : MousePositionEvent(EventType::MouseWheel) {}

    // Notches (or precise amounts); positive deltaY turns a value up.
    CCoord deltaX = 0;
    CCoord deltaY = 0;
    uint32_t flags = 0;
};

enum class VirtualKey : uint32_t {
    None = 0,
    Back,
    Tab,
    Clear,
    Return,
    Pause,
    Escape,
    Space,
    Next,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    PageUp,
    PageDown,
    Select,
    Print,
    Enter,
    Snapshot,
    Insert,
    Delete,
    Help,
    NumPad0,
    NumPad1,
    NumPad2,
    NumPad3,
    NumPad4,
    NumPad5,
    NumPad6,
    NumPad7,
    NumPad8,
    NumPad9,
    Multiply,
    Add,
    Separator,
    Subtract,
    Decimal,
    Divide,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    NumLock,
    Scroll,
    ShiftModifier,
    ControlModifier,
    AltModifier,
    Equals,
};

struct KeyboardEvent : ModifierEvent {
    explicit KeyboardEvent(EventType type = EventType::KeyDown) : ModifierEvent(type) {}

    // The character typed, or 0.
    char32_t character = 0;
    VirtualKey virt = VirtualKey::None;
    bool isRepeat = false;
};

// The older result of a view's mouse handlers.
enum CMouseEventResult : int32_t {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

// An event of no type, for calls that need one and have none.
const Event& noEvent();

// The older button word of a mouse event: buttons, Shift, Control, Alt (Super has no bit)
// and the double-click bit for a click count above 1.
CButtonState buttonStateFromMouseEvent(const MouseEvent& event);
// Shift, Control and Alt of `modifiers` as bits of the older button word.
int32_t buttonStateFromModifiers(const Modifiers& modifiers);

// Applies a handler's result to `event`: handled results consume it; the down-only result
// also asks for no follow-up events.
void applyMouseEventResult(MouseDownUpMoveEvent& event, CMouseEventResult result);

// Narrowing helpers: the event as `T` when its type matches, else null.
MouseDownEvent* asMouseDownEvent(Event& event);
MouseWheelEvent* asMouseWheelEvent(Event& event);
KeyboardEvent* asKeyboardEvent(Event& event);
// Mouse down, move or up.
MouseDownUpMoveEvent* asMouseDownUpMoveEvent(Event& event);
// Any event with a position (mouse, enter, exit, wheel).
MousePositionEvent* asMousePositionEvent(Event& event);

} // namespace VSTGUI
