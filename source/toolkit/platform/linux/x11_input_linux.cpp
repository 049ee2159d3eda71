/*
 * Translates one window's X input events into toolkit events and hands them to the frame's
 * callback, skipping events addressed to other windows. handle dispatches by event type to one
 * method per kind. Static helpers map state masks to modifiers and keysyms to keys and characters.
 * Presses share double-click state kept across calls, and the keyboard mapping is fetched from the
 * server at the first key event and then cached.
 */
#include "toolkit/platform/linux/x11_input_linux.h"

#include <cstdlib>
#include <cstring>

namespace VSTGUI {
namespace X11 {
namespace {

// Maps X buttons 1 to 3, 8 and 9. Wheel buttons 4 to 7 never reach here from press or release, and
// any other number gives None.
MouseEventButtonState buttonOf(uint8_t detail) {
    switch (detail) {
    case 1:
        return MouseButton::Left;
    case 2:
        return MouseButton::Middle;
    case 3:
        return MouseButton::Right;
    case 8:
        return MouseButton::Fourth;
    case 9:
        return MouseButton::Fifth;
    default:
        return MouseButton::None;
    }
}

// Only the first three buttons are reported as held during motion.
MouseEventButtonState buttonsHeld(uint16_t state) {
    MouseEventButtonState buttons;
    if (state & XCB_BUTTON_MASK_1)
        buttons.add(MouseButton::Left);
    if (state & XCB_BUTTON_MASK_2)
        buttons.add(MouseButton::Middle);
    if (state & XCB_BUTTON_MASK_3)
        buttons.add(MouseButton::Right);
    return buttons;
}

} // namespace

Modifiers InputTranslator::modifiersOf(uint16_t state) {
    Modifiers modifiers;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers.add(ModifierKey::Shift);
    if (state & XCB_MOD_MASK_CONTROL)
        modifiers.add(ModifierKey::Control);
    // Either Mod1 or Mod5 counts as Alt.
    if (state & (XCB_MOD_MASK_1 | XCB_MOD_MASK_5))
        modifiers.add(ModifierKey::Alt);
    if (state & XCB_MOD_MASK_4)
        modifiers.add(ModifierKey::Super);
    return modifiers;
}

// Keypad digits and function keys are contiguous runs handled by offset. Everything else is a
// linear search of the table, where the first match wins.
VirtualKey InputTranslator::virtualKeyOf(uint32_t keysym) {
    struct Entry {
        uint32_t keysym;
        VirtualKey key;
    };
    static const Entry table[] = {
        {0xff08, VirtualKey::Back},
        {0xff09, VirtualKey::Tab},
        {0xff0b, VirtualKey::Clear},
        {0xff0d, VirtualKey::Return},
        {0xff13, VirtualKey::Pause},
        {0xff1b, VirtualKey::Escape},
        {0x0020, VirtualKey::Space},
        {0xff50, VirtualKey::Home},
        {0xff51, VirtualKey::Left},
        {0xff52, VirtualKey::Up},
        {0xff53, VirtualKey::Right},
        {0xff54, VirtualKey::Down},
        {0xff55, VirtualKey::PageUp},
        {0xff56, VirtualKey::PageDown},
        {0xff57, VirtualKey::End},
        {0xff60, VirtualKey::Select},
        {0xff61, VirtualKey::Print},
        {0xff63, VirtualKey::Insert},
        {0xff6a, VirtualKey::Help},
        {0xff8d, VirtualKey::Enter},
        {0xffff, VirtualKey::Delete},
        {0xffaa, VirtualKey::Multiply},
        {0xffab, VirtualKey::Add},
        {0xffac, VirtualKey::Separator},
        {0xffad, VirtualKey::Subtract},
        {0xffae, VirtualKey::Decimal},
        {0xffaf, VirtualKey::Divide},
        {0xff7f, VirtualKey::NumLock},
        {0xff14, VirtualKey::Scroll},
        {0xffe1, VirtualKey::ShiftModifier},
        {0xffe2, VirtualKey::ShiftModifier},
        {0xffe3, VirtualKey::ControlModifier},
        {0xffe4, VirtualKey::ControlModifier},
        {0xffe9, VirtualKey::AltModifier},
        {0xffea, VirtualKey::AltModifier},
        {0xffbd, VirtualKey::Equals},
        // Keypad keys without NumLock.
        {0xff95, VirtualKey::Home},
        {0xff96, VirtualKey::Left},
        {0xff97, VirtualKey::Up},
        {0xff98, VirtualKey::Right},
        {0xff99, VirtualKey::Down},
        {0xff9a, VirtualKey::PageUp},
        {0xff9b, VirtualKey::PageDown},
        {0xff9c, VirtualKey::End},
        {0xff9e, VirtualKey::Insert},
        {0xff9f, VirtualKey::Delete},
    };
    // E.g. 0xffb3 is 3 past 0xffb0, giving NumPad0 plus 3.
    if (keysym >= 0xffb0 && keysym <= 0xffb9)
        return static_cast<VirtualKey>(static_cast<uint32_t>(VirtualKey::NumPad0) + keysym -
                                       0xffb0);
    // E.g. 0xffc0 gives F1 plus 2.
    if (keysym >= 0xffbe && keysym <= 0xffc9)
        return static_cast<VirtualKey>(static_cast<uint32_t>(VirtualKey::F1) + keysym - 0xffbe);
    for (const Entry& e : table)
        if (e.keysym == keysym)
            return e.key;
    return VirtualKey::None;
}

// Returns 0 for keysyms that type nothing, which key() treats as no character.
char32_t InputTranslator::characterOf(uint32_t keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return keysym; // Latin-1 keysyms are their code points
    // The offset is subtracted, so 0x1000100 gives U+0100.
    if (keysym >= 0x1000100 && keysym <= 0x110ffff)
        return keysym - 0x1000000; // Unicode keysyms
    if (keysym >= 0xffb0 && keysym <= 0xffb9)
        return U'0' + (keysym - 0xffb0);
    return 0;
}

// input is set up front, so only unlisted types fall through to the frame. Enter events count as
// input but deliver nothing.
InputTranslator::Outcome InputTranslator::handle(const xcb_generic_event_t* event) {
    Outcome outcome;
    outcome.input = true;
    switch (event->response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
        press(reinterpret_cast<const xcb_button_press_event_t*>(event), outcome);
        break;
    case XCB_BUTTON_RELEASE:
        release(reinterpret_cast<const xcb_button_release_event_t*>(event));
        break;
    case XCB_MOTION_NOTIFY:
        motion(reinterpret_cast<const xcb_motion_notify_event_t*>(event));
        break;
    case XCB_LEAVE_NOTIFY:
        leave(reinterpret_cast<const xcb_leave_notify_event_t*>(event));
        break;
    case XCB_ENTER_NOTIFY:
        break;
    case XCB_KEY_PRESS:
        key(reinterpret_cast<const xcb_key_press_event_t*>(event), true);
        break;
    case XCB_KEY_RELEASE:
        key(reinterpret_cast<const xcb_key_press_event_t*>(event), false);
        break;
    default:
        outcome.input = false;
        break;
    }
    return outcome;
}

// A press counts 2 only right after a single click, so a third quick click counts 1 again and the
// cycle restarts.
uint32_t InputTranslator::clickCount(uint8_t button, xcb_timestamp_t time, const CPoint& where) {
    // Server times are 32-bit milliseconds that wrap, and the unsigned difference stays right
    // across the wrap: last 4294967290 and now 4 differ by 10. A time before the last one gives a
    // huge difference and no double click.
    const bool second = lastCount == 1 && button == lastButton &&
                        static_cast<uint32_t>(time - lastTime) <= kDoubleClickMs &&
                        std::abs(where.x - lastWhere.x) <= kDoubleClickDistance &&
                        std::abs(where.y - lastWhere.y) <= kDoubleClickDistance;
    lastButton = button;
    lastTime = time;
    lastWhere = where;
    lastCount = second ? 2 : 1;
    return lastCount;
}

void InputTranslator::press(const xcb_button_press_event_t* e, Outcome& outcome) {
    if (e->event != window)
        return;
    const CPoint where(e->event_x, e->event_y);
    // Buttons 4 to 7 are wheel steps: 4 and 5 scroll vertically by +1 and -1, and 6 and 7 scroll
    // horizontally by -1 and +1. They fire no click and leave the double-click state alone.
    if (e->detail >= 4 && e->detail <= 7) {
        MouseWheelEvent wheel;
        wheel.mousePosition = where;
        wheel.modifiers = modifiersOf(e->state);
        if (e->detail == 4 || e->detail == 5)
            wheel.deltaY = e->detail == 4 ? 1 : -1;
        else
            wheel.deltaX = e->detail == 6 ? -1 : 1;
        callback->platformOnEvent(wheel);
        return;
    }
    MouseDownEvent down(where, buttonOf(e->detail));
    down.modifiers = modifiersOf(e->state);
    down.clickCount = clickCount(e->detail, e->time, where);
    callback->platformOnEvent(down);
    // Only a press the frame consumed asks the window for focus.
    outcome.takeFocus = down.consumed;
}

void InputTranslator::release(const xcb_button_release_event_t* e) {
    // Each wheel step also sends a release, which is dropped so that no stray mouse-up reaches the
    // frame.
    if (e->event != window || (e->detail >= 4 && e->detail <= 7))
        return;
    MouseUpEvent up(CPoint(e->event_x, e->event_y), buttonOf(e->detail));
    up.modifiers = modifiersOf(e->state);
    callback->platformOnEvent(up);
}

void InputTranslator::motion(const xcb_motion_notify_event_t* e) {
    if (e->event != window)
        return;
    MouseMoveEvent move(CPoint(e->event_x, e->event_y), buttonsHeld(e->state));
    move.modifiers = modifiersOf(e->state);
    callback->platformOnEvent(move);
}

void InputTranslator::leave(const xcb_leave_notify_event_t* e) {
    // Grab and ungrab crossings say nothing about where the pointer is.
    if (e->event != window || e->mode != XCB_NOTIFY_MODE_NORMAL)
        return;
    MouseExitEvent exit;
    exit.mousePosition = CPoint(e->event_x, e->event_y);
    exit.modifiers = modifiersOf(e->state);
    callback->platformOnEvent(exit);
}

// Reads the mapping once, lazily. A failed request leaves it empty, so the next key asks again.
uint32_t InputTranslator::keysymOf(uint8_t keycode, uint16_t state) {
    if (keysyms.empty()) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        minKeycode = setup->min_keycode;
        const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, minKeycode, count), nullptr);
        if (!reply)
            return 0;
        keysymsPerKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }
    // Keycodes below the minimum, or a mapping without columns, give 0.
    if (keycode < minKeycode || keysymsPerKeycode == 0)
        return 0;
    // Each keycode owns keysymsPerKeycode entries: with a minimum of 8 and 4 per keycode, keycode
    // 10 starts at index 8.
    const size_t base = static_cast<size_t>(keycode - minKeycode) * keysymsPerKeycode;
    if (base >= keysyms.size())
        return 0;
    const bool shifted = (state & XCB_MOD_MASK_SHIFT) != 0;
    // Shift picks the second column when that column has a keysym. Otherwise, and for every other
    // modifier, the first column is used.
    if (shifted && keysymsPerKeycode > 1 && base + 1 < keysyms.size() && keysyms[base + 1] != 0)
        return keysyms[base + 1];
    return keysyms[base];
}

void InputTranslator::key(const xcb_key_press_event_t* e, bool down) {
    if (e->event != window)
        return;
    const uint32_t keysym = keysymOf(e->detail, e->state);
    KeyboardEvent event(down ? EventType::KeyDown : EventType::KeyUp);
    event.virt = virtualKeyOf(keysym);
    // Keys with a toolkit key carry no character, except Space, which carries both.
    event.character =
        event.virt == VirtualKey::None || event.virt == VirtualKey::Space ? characterOf(keysym) : 0;
    event.modifiers = modifiersOf(e->state);
    // Keys that are neither a known key nor a typed character are not reported.
    if (event.virt == VirtualKey::None && event.character == 0)
        return;
    callback->platformOnEvent(event);
}

} // namespace X11
} // namespace VSTGUI
