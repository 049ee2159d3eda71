// A frame's back buffer on X11: a Cairo ARGB32 image the size of the window, whose rectangles
// are copied to the window. Where the X server offers shared memory (MIT-SHM, a server on the
// same machine), the image lives in a segment the server reads directly, so a copy costs the
// client one small request; otherwise the pixels travel through the connection's socket in
// requests of at most the server's request size. Main (user-interface) thread only.
#pragma once

#include <cairo.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/crect.h"
#include "toolkit/platform/linux/xcb_connection_linux.h"

namespace VSTGUI {
namespace X11 {

class BackBuffer {
public:
    // A transparent buffer of width x height pixels for windows of `depth` (24 or 32, 32-bit
    // xRGB pixels) on `connection`, which must outlive it; in shared memory when
    // `shareMemory` and the server offers it. Null when no memory is left for it.
    static std::unique_ptr<BackBuffer> create(XcbConnection& connection, int width, int height,
                                              uint8_t depth, bool shareMemory = true);
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // The image to draw on. Call waitUntilRead() before changing its pixels.
    cairo_surface_t* surface() const { return image; }
    // True when the server reads the pixels from shared memory.
    bool shared() const { return segment != 0; }
    // Returns once the server has read every pixel copied so far (at once for a buffer sent
    // through the socket, whose pixels are in the requests). May read events into XCB's
    // queue while it waits.
    void waitUntilRead();
    // Copies `rect` (whole pixels inside the buffer) to the same place in `window`, drawing
    // with `gc`. Call copiesSent() after a series of copies; flushing is the caller's.
    void copyToWindow(xcb_window_t window, xcb_gcontext_t gc, const CRect& rect);
    void copiesSent();

private:
    BackBuffer(XcbConnection& connection, int width, int height, uint8_t depth)
        : connection(connection), width(width), height(height), depth(depth) {}
    // Makes the image in a shared segment the server has attached; false when that fails.
    bool attachSharedImage();

    XcbConnection& connection;
    int width;
    int height;
    uint8_t depth;
    cairo_surface_t* image = nullptr;
    // Shared memory: the server's name for the segment (0: none) and our mapping of it.
    xcb_shm_seg_t segment = 0;
    void* memory = nullptr;
    // A request sent after the last shared copy; its reply means the server has read it.
    std::optional<xcb_get_input_focus_cookie_t> copied;
    std::vector<uint8_t> band; // reused row storage for socket copies narrower than the buffer
};

} // namespace X11
} // namespace VSTGUI
