// The host's side of an embedding test: a connection of its own to the test display, a
// mapped top-level window to embed frames in, and questions about what the server holds.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace tovrin::test {

class HostWindow {
public:
    // A 400 x 300 top-level window on DISPLAY, mapped.
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool ok() const { return window != XCB_WINDOW_NONE; }
    xcb_window_t id() const { return window; }
    // The window id as CFrame::open takes it.
    void* parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
    xcb_connection_t* connection() const { return c; }

    std::vector<xcb_window_t> children() const;
    // Whether `w` exists and is viewable; its size in `width`/`height`.
    bool viewable(xcb_window_t w) const;
    bool geometry(xcb_window_t w, int& width, int& height) const;
    // Clients connected to the server now (X-Resource extension).
    int clientCount() const;
    // Asks the server to send `w` an Expose for its whole area.
    void expose(xcb_window_t w);
    // The 0xRRGGBB pixel at (x, y) of `w` as the server holds it.
    uint32_t pixel(xcb_window_t w, int x, int y) const;
    // The window that has the keyboard focus.
    xcb_window_t focus() const;
    void destroy();

private:
    xcb_connection_t* c = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
};

} // namespace tovrin::test
