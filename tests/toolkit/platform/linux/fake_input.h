// Real input through the X server (XTest): pointer moves, buttons and keys as a user makes
// them, on the test's own connection.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace tovrin::test {

class FakeInput {
public:
    explicit FakeInput(xcb_connection_t* connection) : c(connection) {}

    // Moves the pointer to (x, y) of window `w`.
    void moveTo(xcb_window_t w, int x, int y);
    void press(uint8_t button);
    void release(uint8_t button);
    void click(uint8_t button) {
        press(button);
        release(button);
    }
    // Presses or releases the key that types `keysym` (unshifted).
    void keyDown(uint32_t keysym);
    void keyUp(uint32_t keysym);
    // Waits until the server has processed everything sent so far.
    void sync();

private:
    void fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0);
    uint8_t keycodeOf(uint32_t keysym);

    xcb_connection_t* c;
};

} // namespace tovrin::test
