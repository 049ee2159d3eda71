// The editor's end-to-end test on X11: XTest on the test's own connection to the display.
#include "hosting/editor_e2e_platform.h"

#include "platform/linux/fake_input.h"

#include <xcb/xcb.h>

#include <filesystem>
#include <iterator>

namespace tovrin::test {

namespace {

class XTestPointer final : public UserPointer {
public:
    // The editor's native window is an X window id carried in a pointer; the connection passed in
    // is owned from here on and closed by the destructor.
    XTestPointer(tovrin_host::EditorWindow& window, xcb_connection_t* connection)
        : window(static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(window.nativeWindow()))),
          connection(connection), input(connection) {}
    ~XTestPointer() override { xcb_disconnect(connection); }

    void moveTo(int x, int y) override { input.moveTo(window, x, y); }
    void press(Button button) override { input.press(number(button)); }
    void release(Button button) override { input.release(number(button)); }
    void sync() override { input.sync(); }
    // A key press is sent as down then up, and sync waits until the server has taken both before
    // the test goes on.
    void typeKey(Key key) override {
        const uint32_t keysym = key == Key::escape ? 0xff1b : key == Key::down ? 0xff54 : 0xff0d;
        input.keyDown(keysym);
        input.keyUp(keysym);
        input.sync();
    }

private:
    // Left and right map to X button numbers 1 and 3.
    static uint8_t number(Button button) { return button == Button::left ? 1 : 3; }

    xcb_window_t window;
    xcb_connection_t* connection;
    FakeInput input;
};

} // namespace

std::unique_ptr<UserPointer> UserPointer::create(tovrin_host::EditorWindow& window) {
    // With no display name the connection follows the environment's display. xcb_connect returns a
    // connection object even on failure, so it is still disconnected before returning null.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<XTestPointer>(window, connection);
}

Steinberg::FIDString hostWindowType() {
    return Steinberg::kPlatformTypeX11EmbedWindowID;
}

// The heap is watched by the memory checker run of the same test.
std::string heldResources() {
    // Each open descriptor is one entry in /proc/self/fd; the test compares counts taken the same
    // way before and after, so only a change matters.
    const auto descriptors = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator());
    return "descriptors " + std::to_string(descriptors);
}

} // namespace tovrin::test
