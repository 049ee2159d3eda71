/*
 * Gives a test a second X client of its own. The constructor connects to the display named by
 * DISPLAY, creates and maps a top-level window, and waits for the server before returning. The
 * query methods each send one request and block on its reply, freeing the reply right after
 * reading it. A failed reply becomes an empty, false, -1 or none result instead of an error.
 * destroy may run before the destructor, and the connection stays open until the destructor closes
 * it.
 */
#include "host_window.h"

#include <xcb/res.h>

#include <cstdlib>

namespace tovrin::test {

HostWindow::HostWindow() {
    c = xcb_connect(nullptr, nullptr);
    // On a failed connection the window stays XCB_WINDOW_NONE, so ok() reports false; the
    // destructor still disconnects.
    if (xcb_connection_has_error(c))
        return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    xcb_map_window(c, window);
    // GetInputFocus is a cheap request with a reply. Waiting for it means the create and the map
    // were carried out before the test goes on.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // round trip
}

HostWindow::~HostWindow() {
    // destroy does nothing once the window is none, so an earlier call to destroy() is harmless
    // here.
    destroy();
    xcb_disconnect(c);
}

void HostWindow::destroy() {
    if (window == XCB_WINDOW_NONE)
        return;
    xcb_destroy_window(c, window);
    window = XCB_WINDOW_NONE;
    // Waits so the destruction, which in X takes every child window with it, is finished before
    // the test looks.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

std::vector<xcb_window_t> HostWindow::children() const {
    std::vector<xcb_window_t> result;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    // A failed query, such as one for a window already destroyed, gives an empty list.
    if (!tree)
        return result;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    result.assign(kids, kids + xcb_query_tree_children_length(tree));
    free(tree);
    return result;
}

bool HostWindow::viewable(xcb_window_t w) const {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    // No reply, as for a window that does not exist, counts as not viewable.
    const bool result = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return result;
}

bool HostWindow::geometry(xcb_window_t w, int& width, int& height) const {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return false;
    width = g->width;
    height = g->height;
    free(g);
    return true;
}

int HostWindow::clientCount() const {
    xcb_res_query_clients_reply_t* r =
        xcb_res_query_clients_reply(c, xcb_res_query_clients(c), nullptr);
    // -1 tells a failed query apart from any real count.
    if (!r)
        return -1;
    const int count = static_cast<int>(r->num_clients);
    free(r);
    return count;
}

void HostWindow::expose(xcb_window_t w) {
    // Exposures flag 1 with width and height 0, which X reads as reaching the right and bottom
    // edges, clears the whole window and has the server send Expose for it. The flush sends the
    // request now, since no reply is awaited.
    xcb_clear_area(c, 1, w, 0, 0, 0, 0);
    xcb_flush(c);
}

uint32_t HostWindow::pixel(xcb_window_t w, int x, int y) const {
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<int16_t>(x),
                                          static_cast<int16_t>(y), 1, 1, ~0u),
                            nullptr);
    // On failure the result is above 0xffffff, so it can never equal a masked pixel.
    if (!image)
        return 0xdeadbeef;
    uint32_t value = 0;
    // Only the low 24 bits are kept, the 0xRRGGBB part; a reply shorter than four bytes gives 0.
    if (xcb_get_image_data_length(image) >= 4)
        value = *reinterpret_cast<const uint32_t*>(xcb_get_image_data(image)) & 0xffffff;
    free(image);
    return value;
}

} // namespace tovrin::test

namespace tovrin::test {

xcb_window_t HostWindow::focus() const {
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    // No reply gives XCB_WINDOW_NONE.
    const xcb_window_t result = r ? r->focus : xcb_window_t{XCB_WINDOW_NONE};
    free(r);
    return result;
}

} // namespace tovrin::test
