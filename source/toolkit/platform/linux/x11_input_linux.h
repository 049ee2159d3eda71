// Turns the X input events of one window into toolkit events for the frame: buttons,
// motion, wheel, leaving, keys. A second press of the same button within kDoubleClickMs and
// kDoubleClickDistance pixels of the first is a double click (click count 2; single clicks
// count 1). While a button is held X itself grabs the pointer for the window, so a drag keeps
// reporting outside it. A press the frame consumed asks for the keyboard focus.
// Main (user-interface) thread only.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "toolkit/events.h"
#include "toolkit/platform/iplatformframe.h"

namespace VSTGUI {
namespace X11 {

class InputTranslator {
public:
    static constexpr uint32_t kDoubleClickMs = 250;
    static constexpr int kDoubleClickDistance = 5;

    InputTranslator(xcb_connection_t* connection, xcb_window_t window,
                    IPlatformFrameCallback* callback)
        : connection(connection), window(window), callback(callback) {}

    // What delivering an event asks of the window once the frame is known to be open still.
    struct Outcome {
        bool input = false;     // the event was an input event of the window
        bool takeFocus = false; // a press was consumed: focus the window
    };
    // Delivers `event` to the frame when it is an input event of the window. The frame (and
    // this translator) may be closed by the time this returns: the caller checks.
    Outcome handle(const xcb_generic_event_t* event);

    // The modifier keys in an X state mask.
    static Modifiers modifiersOf(uint16_t state);
    // The toolkit's key for an X keysym (None when it has none).
    static VirtualKey virtualKeyOf(uint32_t keysym);
    // The character an X keysym types, or 0.
    static char32_t characterOf(uint32_t keysym);

private:
    void press(const xcb_button_press_event_t* e, Outcome& outcome);
    void release(const xcb_button_release_event_t* e);
    void motion(const xcb_motion_notify_event_t* e);
    void leave(const xcb_leave_notify_event_t* e);
    void key(const xcb_key_press_event_t* e, bool down);
    uint32_t clickCount(uint8_t button, xcb_timestamp_t time, const CPoint& where);
    uint32_t keysymOf(uint8_t keycode, uint16_t state);

    xcb_connection_t* connection;
    xcb_window_t window;
    IPlatformFrameCallback* callback;
    // The last press, for double clicks.
    uint8_t lastButton = 0;
    xcb_timestamp_t lastTime = 0;
    CPoint lastWhere;
    uint32_t lastCount = 0;
    // The keyboard mapping, read at the first key event.
    uint8_t minKeycode = 0;
    uint8_t keysymsPerKeycode = 0;
    std::vector<uint32_t> keysyms;
};

} // namespace X11
} // namespace VSTGUI
