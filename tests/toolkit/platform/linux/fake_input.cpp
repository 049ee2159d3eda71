/*
 * Sends synthetic input to the X server through XTEST, one event per call, aimed at the root
 * window and flushed at once. moveTo first translates window coordinates to root coordinates, and
 * keys are turned into keycodes by searching the keyboard mapping. sync makes a round trip, so
 * requests sent before it have been handled by the server.
 */
#include "fake_input.h"

#include <xcb/xtest.h>

#include <cstdlib>

namespace tovrin::test {

void FakeInput::fake(uint8_t type, uint8_t detail, int16_t x, int16_t y) {
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The event carries the current server time, and the last argument, the device id, is 0.
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_flush(c);
}

void FakeInput::moveTo(xcb_window_t w, int x, int y) {
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, w, root, static_cast<int16_t>(x), static_cast<int16_t>(y)),
        nullptr);
    // If the translation fails, no motion is sent and the pointer stays where it was.
    if (!r)
        return;
    fake(XCB_MOTION_NOTIFY, 0, r->dst_x, r->dst_y);
    std::free(r);
}

void FakeInput::press(uint8_t button) {
    fake(XCB_BUTTON_PRESS, button);
}

void FakeInput::release(uint8_t button) {
    fake(XCB_BUTTON_RELEASE, button);
}

void FakeInput::keyDown(uint32_t keysym) {
    fake(XCB_KEY_PRESS, keycodeOf(keysym));
}

void FakeInput::keyUp(uint32_t keysym) {
    fake(XCB_KEY_RELEASE, keycodeOf(keysym));
}

void FakeInput::sync() {
    // A reply can only come after the server has handled every earlier request, and the reply
    // itself is thrown away.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

uint8_t FakeInput::keycodeOf(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    uint8_t found = 0;
    // Only the first keysym of each keycode is compared; if none matches, 0 is returned and sent
    // as the keycode.
    for (int k = 0; k < count && !found; ++k)
        if (syms[k * per] == keysym)
            found = static_cast<uint8_t>(setup->min_keycode + k);
    std::free(map);
    return found;
}

} // namespace tovrin::test
