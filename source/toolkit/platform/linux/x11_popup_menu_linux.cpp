/*
 * Opens a pop-up menu that the toolkit draws itself, as an override-redirect X window, and runs it
 * from the events the frame hands over. open() makes the window, graphics context, input
 * translator and back buffer in that order, maps the window, takes both grabs and paints once. Any
 * failure returns null, and the destructor undoes whatever was already made. handle() repaints on
 * expose and passes other events to the InputTranslator, which calls back into platformOnEvent()
 * to update the highlight, the pressed item and the answer kept in chosen.
 */
#include "toolkit/platform/linux/x11_popup_menu_linux.h"

#include "toolkit/events.h"
#include "toolkit/platform/linux/cairo_draw_context_linux.h"

#include <algorithm>
#include <cstdlib>

namespace VSTGUI {
namespace X11 {

namespace {

// Deleter for replies that xcb allocates with malloc, so a unique_ptr hands them to std::free.
template <typename Reply> struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

} // namespace

std::unique_ptr<PopupMenu> PopupMenu::open(XcbConnection& connection, xcb_window_t frameWindow,
                                           const PopupMenuSpec& spec) {
    xcb_connection_t* c = connection.get();
    // The menu is built before the checks because its layout gives the size; an early null return
    // destroys it with windowId still none, so the destructor destroys no window.
    std::unique_ptr<PopupMenu> menu(new PopupMenu(connection, spec));
    const CPoint size = menu->layout.size();
    // Only the first screen of the connection's setup is used, for the root window, size, depth
    // and visual.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || spec.items.empty() || size.x < 1 || size.y < 1)
        return nullptr;
    // Turns the frame-relative corner into root coordinates; this waits for the server's reply.
    ReplyPtr<xcb_translate_coordinates_reply_t> onScreen(xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, frameWindow, screen->root, static_cast<int16_t>(spec.where.x),
                                  static_cast<int16_t>(spec.where.y)),
        nullptr));
    if (!onScreen)
        return nullptr;
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    // Keeps the menu on the screen: with a width of 1920, a menu width of 200 and dst_x 1800, x is
    // min(1800, 1720) = 1720; a menu wider than the screen gets a negative limit, so x becomes 0.
    const int x = std::max(0, std::min<int>(onScreen->dst_x, screen->width_in_pixels - width));
    const int y = std::max(0, std::min<int>(onScreen->dst_y, screen->height_in_pixels - height));

    menu->depth = screen->root_depth;
    menu->windowId = xcb_generate_id(c);
    const uint32_t eventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                               XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                               XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    // Values in the order of their XCB_CW bits: no background pixmap, override-redirect on (the
    // window manager leaves the window alone), then the event mask.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1, eventMask};
    // The checked request and xcb_request_check wait for the server, so a failed window is known
    // before any grab is tried.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_create_window_checked(
               c, XCB_COPY_FROM_PARENT, menu->windowId, screen->root, static_cast<int16_t>(x),
               static_cast<int16_t>(y), static_cast<uint16_t>(width),
               static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
               screen->root_visual,
               XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values));
    if (error) {
        std::free(error);
        // Cleared so the destructor does not destroy an id the server never created.
        menu->windowId = XCB_WINDOW_NONE;
        return nullptr;
    }
    menu->gc = xcb_generate_id(c);
    xcb_create_gc(c, menu->gc, menu->windowId, 0, nullptr);
    // The translator reports to this menu as its IPlatformFrameCallback.
    menu->input = std::make_unique<InputTranslator>(c, menu->windowId, menu.get());
    // Mapped before grabbing, since X refuses a grab on a window that is not viewable.
    xcb_map_window(c, menu->windowId);

    // Everything the user does goes to the menu while it is open; without both grabs it
    // cannot tell a click outside or keys, so it does not stay.
    const uint16_t pointerMask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION;
    // owner_events 0 reports every grabbed event relative to the menu window, so a click outside
    // arrives with coordinates beyond the menu's size.
    ReplyPtr<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, menu->windowId, pointerMask, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr));
    ReplyPtr<xcb_grab_keyboard_reply_t> keyboard(xcb_grab_keyboard_reply(
        c,
        xcb_grab_keyboard(c, 0, menu->windowId, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr));
    if (!pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS || !keyboard ||
        keyboard->status != XCB_GRAB_STATUS_SUCCESS)
        return nullptr; // the destructor ungrabs what was grabbed and removes the window
    // The back buffer uses the root depth that the window was created with.
    menu->buffer = BackBuffer::create(connection, width, height, menu->depth);
    if (!menu->buffer)
        return nullptr;
    // The first paint; later ones come from exposes and highlight changes.
    menu->paint();
    return menu;
}

PopupMenu::~PopupMenu() {
    // Released on every path, including a broken connection.
    buffer.reset();
    xcb_connection_t* c = connection.get();
    // On a broken connection no more requests are sent.
    if (connection.broken())
        return;
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // A gc of 0 means none was created.
    if (gc)
        xcb_free_gc(c, gc);
    if (windowId != XCB_WINDOW_NONE)
        xcb_destroy_window(c, windowId);
    // Flushed so the ungrabs and the destroy reach the server now, not with the next request.
    xcb_flush(c);
}

bool PopupMenu::handle(const xcb_generic_event_t* event) {
    // The high bit marks events sent with SendEvent; masking it off gives the core event type.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_EXPOSE) {
        auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        // Exposes of other windows, such as the frame, belong to the frame.
        if (e->window != windowId)
            return false;
        paint();
        return true;
    }
    const bool taken = input && input->handle(event).input;
    // While the grabs hold, every pointer and key event is the menu's.
    return taken || type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE ||
           type == XCB_MOTION_NOTIFY || type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

void PopupMenu::platformOnEvent(Event& event) {
    // Once there is an answer, further input is ignored until the owner reads answer() and closes
    // the menu.
    if (chosen)
        return;
    switch (event.type) {
    case EventType::MouseMove:
        // Moving off every row gives -1, which clears the highlight.
        highlight(layout.itemAt(static_cast<MouseMoveEvent&>(event).mousePosition));
        break;
    case EventType::MouseDown: {
        const int32_t item = layout.itemAt(static_cast<MouseDownEvent&>(event).mousePosition);
        const CPoint where = static_cast<MouseDownEvent&>(event).mousePosition;
        // Positions are relative to the menu, so with a size of (200, 100) a press at (-5, 40)
        // dismisses. A press in the border is inside, but itemAt gives -1, so its release chooses
        // nothing.
        if (where.x < 0 || where.y < 0 || where.x >= layout.size().x || where.y >= layout.size().y)
            chosen = -1; // a click outside
        else
            pressed = item;
        break;
    }
    case EventType::MouseUp: {
        const int32_t item = layout.itemAt(static_cast<MouseUpEvent&>(event).mousePosition);
        // The release must land on the same enabled item the press went down on: pressing item 2
        // and releasing on item 3 chooses nothing.
        if (item >= 0 && item == pressed && layout.isEnabled(item))
            chosen = item;
        // Cleared so that each choice needs a fresh press.
        pressed = -1;
        break;
    }
    case EventType::KeyDown: {
        const VirtualKey key = static_cast<KeyboardEvent&>(event).virt;
        // The arrows step over disabled items and wrap. With nothing highlighted, Down goes to the
        // first enabled item and Up to the last.
        if (key == VirtualKey::Escape)
            chosen = -1;
        else if (key == VirtualKey::Down)
            highlight(layout.step(highlighted, 1));
        else if (key == VirtualKey::Up)
            highlight(layout.step(highlighted, -1));
        else if ((key == VirtualKey::Return || key == VirtualKey::Enter) &&
                 layout.isEnabled(highlighted))
            chosen = highlighted;
        break;
    }
    default:
        break;
    }
    // Every event is marked consumed, including the kinds not handled above.
    event.consumed = true;
}

void PopupMenu::highlight(int32_t item) {
    // Skips repainting while the pointer moves within the same row.
    if (item == highlighted)
        return;
    highlighted = item;
    paint();
}

void PopupMenu::paint() {
    // There is no buffer until open() has made one.
    if (!buffer)
        return;
    buffer->waitUntilRead();
    const CRect whole(CPoint(), layout.size());
    // The context is reference counted; forget() drops the reference taken here once drawing ends.
    auto* context = new CairoDrawContext(buffer->surface(), whole);
    context->beginDraw();
    layout.draw(*context, highlighted);
    context->endDraw();
    context->forget();
    // Makes Cairo finish its drawing in the surface memory before the pixels are copied to the
    // window.
    cairo_surface_flush(buffer->surface());
    buffer->copyToWindow(windowId, gc, whole);
    buffer->copiesSent();
    // Sends the copy now rather than leaving it queued.
    xcb_flush(connection.get());
}

} // namespace X11
} // namespace VSTGUI
