/*
 * Opens the X connection named by DISPLAY and interns the two XEmbed atoms; the open fails as a
 * whole when either atom cannot be had. The destructor disconnects, which also covers the failure
 * paths after construction.
 */
#include "toolkit/platform/linux/xcb_connection_linux.h"

#include <cstdlib>
#include <cstring>

namespace VSTGUI {
namespace X11 {

std::unique_ptr<XcbConnection> XcbConnection::open() {
    const char* display = std::getenv("DISPLAY");
    // A missing or empty DISPLAY gives null without trying to connect.
    if (!display || !*display)
        return nullptr;
    xcb_connection_t* c = xcb_connect(display, nullptr);
    // xcb_connect never returns null; a failed connection is an error object to disconnect.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    std::unique_ptr<XcbConnection> connection(new XcbConnection(c));
    connection->xembedInfo = connection->intern("_XEMBED_INFO");
    connection->xembed = connection->intern("_XEMBED");
    // Returning null here destroys the object, whose destructor disconnects.
    if (connection->broken() || connection->xembedInfo == XCB_ATOM_NONE ||
        connection->xembed == XCB_ATOM_NONE)
        return nullptr;
    return connection;
}

XcbConnection::~XcbConnection() {
    xcb_disconnect(connection);
}

uint32_t XcbConnection::maxRequestBytes() const {
    // xcb gives the limit in four-byte units: 65535 becomes 262140 bytes.
    return xcb_get_maximum_request_length(connection) * 4u;
}

xcb_atom_t XcbConnection::intern(const char* name) const {
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace X11
} // namespace VSTGUI
