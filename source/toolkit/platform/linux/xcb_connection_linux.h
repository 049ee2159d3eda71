// One client connection to the X server named by DISPLAY, with the atoms the frame uses.
// Closing it frees every server resource it created (windows, pixmaps, grabs).
// Main (user-interface) thread only.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

namespace VSTGUI {
namespace X11 {

class XcbConnection {
public:
    // Null when there is no display, the server refuses the connection or does not answer.
    static std::unique_ptr<XcbConnection> open();
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* get() const { return connection; }
    int fd() const { return xcb_get_file_descriptor(connection); }
    // True once the connection failed (server gone, protocol error); it stays failed.
    bool broken() const { return xcb_connection_has_error(connection) != 0; }
    // The largest request the server accepts, in bytes.
    uint32_t maxRequestBytes() const;

    xcb_atom_t xembedInfo = XCB_ATOM_NONE;
    xcb_atom_t xembed = XCB_ATOM_NONE;

private:
    explicit XcbConnection(xcb_connection_t* connection) : connection(connection) {}
    xcb_atom_t intern(const char* name) const;

    xcb_connection_t* connection;
};

} // namespace X11
} // namespace VSTGUI
