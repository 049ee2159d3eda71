/*
 * Embeds a drawing window in a host's X window over a private XCB connection and drives it from
 * the host's run loop. Frame::create checks the parent's visual, creates the child window and
 * registers the connection's descriptor. After that, onEvent reads the socket, while onTimer
 * delivers the events XCB read during other round trips and repaints. Invalidations collect in a
 * short dirty list, which paint draws through the callback into a back buffer and then copies to
 * the window. A shared liveness flag lets every loop that calls out to the callback stop as soon
 * as a handler has destroyed the frame.
 */
#include "toolkit/platform/linux/x11_frame_linux.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "toolkit/platform/linux/cairo_draw_context_linux.h"
#include "toolkit/platform/window_size.h"

namespace VSTGUI {
namespace X11 {
namespace {

// XEMBED messages (data32[1] of a _XEMBED client message).
constexpr uint32_t kXembedEmbeddedNotify = 0;
// Only these XEMBED messages are acted on; handleXembed ignores every other opcode.
constexpr uint32_t kXembedFocusIn = 4;
constexpr uint32_t kXembedFocusOut = 5;
// Repaint rectangles kept apart before they are merged into one.
constexpr size_t kMaxDirtyRects = 16;

template <typename Reply> struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// True when windows of `visual` at `depth` take the back buffer's pixels as they are:
// 32-bit little-endian xRGB.
bool visualMatchesBackBuffer(const xcb_setup_t* setup, xcb_visualid_t visual, uint8_t depth) {
    // The back buffer's pixels can go straight into the window only when the server takes images
    // least-significant byte first and the depth is 24 or 32.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32))
        return false;
    bool formatFits = false;
    // The last pixmap format listed for this depth decides, and it must store 32 bits per pixel.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            formatFits = f.data->bits_per_pixel == 32;
    if (!formatFits)
        return false;
    // Searches every screen and depth for the visual; a visual found nowhere fails at the final
    // return.
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                           v.data->blue_mask == 0xff;
    return false;
}

} // namespace

std::unique_ptr<Frame> Frame::create(IPlatformFrameCallback* callback, const CRect& size,
                                     xcb_window_t parent, const FrameConfig* config,
                                     RunLoopRegistry& registry) {
    int width = 0;
    int height = 0;
    // Rejects a missing callback, configuration or loop, no parent, and any size windowPixelSize
    // refuses, all before a connection is opened.
    if (!callback || !config || !config->runLoop || parent == XCB_WINDOW_NONE ||
        !windowPixelSize(size, Frame::kMaxSide, width, height))
        return nullptr;
    std::unique_ptr<XcbConnection> connection = XcbConnection::open();
    if (!connection)
        return nullptr;
    // The frame exists before its window, so every later failure returns through its destructor.
    // That destructor gives the loop back to the registry and destroys whatever was already
    // created.
    std::unique_ptr<Frame> frame(
        new Frame(callback, std::move(connection), config->runLoop, registry));
    if (!frame->makeWindow(parent, CRect(0, 0, width, height)))
        return nullptr;
    // The descriptor is registered only once the window exists, so onEvent never runs on a
    // half-made frame.
    frame->fdRegistered = frame->loop->registerEventHandler(frame->connection->fd(), frame.get());
    if (!frame->fdRegistered)
        return nullptr;
    // Sends the graphics context and XEMBED property requests that makeWindow only queued.
    xcb_flush(frame->connection->get());
    // The frame starts out active; XEMBED focus messages later switch it off and on.
    callback->platformOnActivate(true);
    return frame;
}

Frame::Frame(IPlatformFrameCallback* callback, std::unique_ptr<XcbConnection> connection,
             SharedPointer<IRunLoop> loop, RunLoopRegistry& registry)
    : callback(callback), connection(std::move(connection)), loop(std::move(loop)),
      registry(registry) {
    // Paired with giveBack at the end of the destructor, which also runs on every failed create.
    registry.lend(this->loop);
}

Frame::~Frame() {
    *liveness = false;
    // The pending menu callback is dropped without being called; only a menu replaced by
    // showPopupMenu reports -1.
    popup.reset();
    popupDone = nullptr;
    stopRepaintTimer();
    if (fdRegistered)
        loop->unregisterEventHandler(this);
    backBuffer.reset();
    for (xcb_generic_event_t* event : queued)
        std::free(event);
    xcb_connection_t* c = connection->get();
    // On a broken connection no request can be sent, so only local state is released.
    if (!connection->broken()) {
        // A window the parent already destroyed is not destroyed a second time.
        if (windowId != XCB_WINDOW_NONE && !windowGone)
            xcb_destroy_window(c, windowId);
        // A round trip, so the window is gone from the server when the frame is.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Disconnecting frees whatever else the server still holds for this client.
    connection.reset();
    registry.giveBack(loop.get());
}

// Queries the parent's visual and depth, and creates the child with that depth. It then sets up
// input, a graphics context and the XEMBED info. Returns false, with windowId still none, when the
// parent is unknown or its format does not fit the back buffer.
bool Frame::makeWindow(xcb_window_t parent, const CRect& size) {
    xcb_connection_t* c = connection->get();
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, parent), nullptr));
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr));
    if (!attributes || !geometry ||
        !visualMatchesBackBuffer(xcb_get_setup(c), attributes->visual, geometry->depth))
        return false;
    // Kept so that later back buffers are made with the window's depth.
    depth = geometry->depth;
    width = static_cast<int>(size.getWidth());
    height = static_cast<int>(size.getHeight());

    const xcb_window_t id = xcb_generate_id(c);
    const uint32_t eventMask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                               XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                               XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_MOTION |
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
    // Values follow the bit order of the value mask: no background, so the server leaves exposed
    // areas as they were instead of clearing them; backing store while mapped; and the events that
    // handle() and InputTranslator act on.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_BACKING_STORE_WHEN_MAPPED, eventMask};
    // The checked request waits for the server's answer, so a parent destroyed meanwhile or a
    // rejected size fails here rather than later.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_create_window_checked(c, XCB_COPY_FROM_PARENT, id, parent, 0, 0,
                                     static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                                     XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                     XCB_CW_BACK_PIXMAP | XCB_CW_BACKING_STORE | XCB_CW_EVENT_MASK,
                                     values));
    if (error) {
        std::free(error);
        return false;
    }
    windowId = id;
    // The translator delivers only events whose window is this one.
    input = std::make_unique<InputTranslator>(c, windowId, callback);
    gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, windowId, 0, nullptr);
    // XEMBED info: protocol version 0, not mapped; the window maps itself once the server
    // reports this property, or when the embedder says it embedded the window.
    const uint32_t info[] = {0, 0};
    // The window selects property changes, so setting this property comes back as a
    // PropertyNotify. handle() answers that notification by mapping the window.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, windowId, connection->xembedInfo,
                        connection->xembedInfo, 32, 2, info);
    // Requests sent without a check show up here only as a broken connection.
    return !connection->broken();
}

// --- IPlatformFrame ---

bool Frame::getSize(CRect& size) const {
    size = CRect(0, 0, width, height);
    return true;
}

bool Frame::setSize(const CRect& size) {
    int newWidth = 0;
    int newHeight = 0;
    // Same size limits as create; a destroyed window or dead connection cannot be resized.
    if (!windowPixelSize(size, kMaxSide, newWidth, newHeight) || !alive())
        return false;
    // An unchanged size sends nothing and keeps the buffer and the pending repaints.
    if (newWidth == width && newHeight == height)
        return true;
    xcb_connection_t* c = connection->get();
    const uint32_t values[] = {static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight)};
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_configure_window_checked(
               c, windowId, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values));
    // Waiting for the check lets XCB read events, so they are collected before returning, even on
    // error, so that none goes unhandled.
    collectQueued();
    if (error) {
        std::free(error);
        return false;
    }
    width = newWidth;
    height = newHeight;
    // The old buffer has the wrong size, so ensureBackBuffer makes a new one at the next paint.
    // The old rectangles are replaced by one full repaint.
    backBuffer.reset();
    dirty.clear();
    return invalidRect(CRect(0, 0, width, height));
}

// Clips to the window, queues the rectangle and arms the repaint timer; returns true only while
// that timer is registered. E.g. (-10,-10,20,20) in a 100x100 window becomes (0,0,20,20). A
// rectangle wholly outside clips to empty and returns false.
bool Frame::invalidRect(const CRect& rect) {
    if (!alive())
        return false;
    CRect r = rect;
    r.bound(CRect(0, 0, width, height));
    if (r.isEmpty())
        return false;
    addDirty(r.makeIntegral());
    startRepaintTimer();
    return timerRegistered;
}

bool Frame::queryPointer(CPoint& where, uint16_t& mask) const {
    if (!alive())
        return false;
    xcb_connection_t* c = connection->get();
    ReplyPtr<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, windowId), nullptr));
    // Only the const view of the frame changes here: events read meanwhile are kept.
    const_cast<Frame*>(this)->collectQueued();
    // When the pointer is on another screen, its position relative to this window means nothing.
    if (!reply || !reply->same_screen)
        return false;
    where = CPoint(reply->win_x, reply->win_y);
    mask = reply->mask;
    return true;
}

bool Frame::getCurrentMousePosition(CPoint& where) const {
    uint16_t mask = 0;
    return queryPointer(where, mask);
}

bool Frame::getCurrentModifiers(Modifiers& modifiers) const {
    CPoint where;
    uint16_t mask = 0;
    if (!queryPointer(where, mask))
        return false;
    modifiers = InputTranslator::modifiersOf(mask);
    return true;
}

bool Frame::showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done) {
    if (!alive())
        return false;
    if (popup) {
        // One menu at a time: the last one is dismissed.
        popup.reset();
        // The old callback hears -1 after its menu is gone and before the new menu opens.
        if (PopupMenuDone last = std::move(popupDone))
            last(-1);
    }
    popup = PopupMenu::open(*connection, windowId, spec);
    if (!popup)
        return false;
    popupDone = std::move(done);
    return true;
}

// Every event goes to the open menu before anything else sees it.
bool Frame::handlePopup(const xcb_generic_event_t* event) {
    if (!popup || !popup->handle(event))
        return false;
    // The menu and its callback are cleared before the callback runs, so the callback may open
    // another menu or close the frame without meeting stale state.
    if (const std::optional<int32_t> answer = popup->answer()) {
        popup.reset();
        PopupMenuDone done = std::move(popupDone);
        popupDone = nullptr;
        // Makes sure the menu window's teardown reaches the server even if the callback closes the
        // frame.
        xcb_flush(connection->get());
        if (done)
            done(*answer);
    }
    return true;
}

// --- Run loop ---

void Frame::onEvent() {
    // False means a handler destroyed the frame, and no member may be touched after that.
    if (!dispatchEvents(true))
        return;
    if (connection->broken()) {
        // A dead connection's descriptor stays readable: stop listening to it.
        if (fdRegistered)
            loop->unregisterEventHandler(this);
        fdRegistered = false;
        stopRepaintTimer();
        dirty.clear();
        return;
    }
    // Sends the requests handlers made and keeps any events read while flushing.
    flushAndCollect();
}

bool Frame::dispatchEvents(bool readSocket) {
    // This copy keeps the flag alive after the frame that owns the other copy is gone.
    const std::shared_ptr<bool> stillAlive = liveness;
    xcb_connection_t* c = connection->get();
    for (;;) {
        xcb_generic_event_t* event = nullptr;
        // Collected events were read before anything still in XCB's buffer or socket, so they go
        // first to keep the server's order.
        if (!queued.empty()) {
            event = queued.front();
            queued.pop_front();
        } else {
            // Without readSocket, only events XCB already buffered are taken, and reading the
            // socket is left to onEvent.
            event = readSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c);
        }
        if (!event)
            return true;
        handle(event);
        std::free(event);
        if (!*stillAlive)
            return false; // closed by a handler
    }
}

void Frame::collectQueued() {
    // Waiting for a reply or for the socket to take a request makes XCB read whatever the
    // server sent meanwhile; those events will not make the descriptor readable again, so
    // the repaint timer delivers them.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection->get()))
        queued.push_back(event);
    if (!queued.empty())
        startRepaintTimer();
}

void Frame::flushAndCollect() {
    xcb_flush(connection->get());
    collectQueued();
}

// Order is menu, then input translator, then window events; an event taken at one step goes no
// further.
void Frame::handle(const xcb_generic_event_t* event) {
    if (handlePopup(event))
        return;
    // After a DestroyNotify, input is no longer delivered for the dead window.
    if (input && !windowGone) {
        const std::shared_ptr<bool> stillAlive = liveness;
        const InputTranslator::Outcome outcome = input->handle(event);
        if (!*stillAlive)
            return;
        // The server's idea of "now" may lag behind the press's time stamp, which would make
        // it ignore a request carrying that stamp: ask for the focus as of now.
        if (outcome.takeFocus)
            xcb_set_input_focus(connection->get(), XCB_INPUT_FOCUS_PARENT, windowId,
                                XCB_CURRENT_TIME);
        if (outcome.input)
            return;
    }
    // The top bit marks events sent by another client, as XEMBED messages are, so it is masked off
    // before matching.
    switch (event->response_type & 0x7f) {
    case 0: // an error of an earlier request, e.g. on a window the parent took down
        break;
    // With no window background, exposed areas must be redrawn: x=10, y=5, width 20, height 30
    // invalidates (10,5,30,35).
    case XCB_EXPOSE: {
        auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (e->window == windowId)
            invalidRect(CRect(e->x, e->y, e->x + e->width, e->y + e->height));
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window == windowId && e->atom == connection->xembedInfo && !windowGone)
            xcb_map_window(connection->get(), windowId);
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        auto* e = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (e->window == windowId && e->type == connection->xembed && e->format == 32)
            handleXembed(e);
        break;
    }
    // Once the parent destroys this window, alive() is false and nothing more is drawn or mapped.
    case XCB_DESTROY_NOTIFY: {
        auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->window == windowId) {
            windowGone = true;
            stopRepaintTimer();
            dirty.clear();
        }
        break;
    }
    default:
        break;
    }
}

void Frame::handleXembed(const xcb_client_message_event_t* message) {
    switch (message->data.data32[1]) {
    case kXembedEmbeddedNotify:
        if (!windowGone)
            xcb_map_window(connection->get(), windowId);
        break;
    case kXembedFocusIn:
        callback->platformOnActivate(true);
        break;
    case kXembedFocusOut:
        callback->platformOnActivate(false);
        break;
    default:
        break;
    }
}

// The timer both delivers events collected during round trips and paints, firing every kRepaintMs
// while either is pending.
void Frame::onTimer() {
    if (!dispatchEvents(false))
        return;
    // A dead window cannot be drawn, so its pending rectangles are dropped.
    if (!alive())
        dirty.clear();
    // A false result from paint means the frame was destroyed while drawing.
    if (!dirty.empty() && !paint())
        return;
    // Requests made for the events handled here (mapping the window once the XEMBED info is
    // on the server, taking the focus) must reach the server now: nothing else may send them.
    flushAndCollect();
    // The timer stops itself when idle, and the next invalidRect or collected event restarts it.
    // E.g. one invalidRect leads to one tick that paints and then stops the timer, unless events
    // were collected meanwhile.
    if (dirty.empty() && queued.empty())
        stopRepaintTimer();
}

void Frame::startRepaintTimer() {
    // Registering only once keeps a single timer per frame. A failed registration leaves
    // timerRegistered false, so the next call tries again.
    if (!timerRegistered)
        timerRegistered = loop->registerTimer(kRepaintMs, this);
}

void Frame::stopRepaintTimer() {
    if (timerRegistered)
        loop->unregisterTimer(this);
    timerRegistered = false;
}

// --- Painting ---

void Frame::addDirty(const CRect& rect) {
    // A rectangle already inside a pending one adds nothing.
    for (const CRect& r : dirty) {
        CRect joined = r;
        if (joined.unite(rect) == r)
            return; // already covered
    }
    // Pending rectangles inside the new one are dropped in its favour, so no rectangle in the list
    // lies inside another.
    dirty.erase(std::remove_if(dirty.begin(), dirty.end(),
                               [&rect](const CRect& r) {
                                   CRect joined = rect;
                                   return joined.unite(r) == rect;
                               }),
                dirty.end());
    dirty.push_back(rect);
    // Past kMaxDirtyRects the list collapses into one bounding rectangle, so the 17th separate
    // rectangle turns all 17 into their union.
    if (dirty.size() > kMaxDirtyRects) {
        CRect all = dirty.front();
        for (const CRect& r : dirty)
            all.unite(r);
        dirty.assign(1, all);
    }
}

// The buffer is made lazily at the current size and depth. It stays null on failure, which paint
// treats as nothing to draw.
bool Frame::ensureBackBuffer() {
    if (!backBuffer)
        backBuffer = BackBuffer::create(*connection, width, height, depth);
    return backBuffer != nullptr;
}

bool Frame::paint() {
    std::vector<CRect> rects;
    // Swapping first sends rectangles invalidated while drawing into a fresh list for the next
    // tick.
    rects.swap(dirty);
    if (!ensureBackBuffer())
        return true; // no memory for a buffer this size: nothing can be drawn
    // Counted only once a buffer exists.
    ++paints;
    // The server may still be reading the last copies out of shared memory.
    backBuffer->waitUntilRead();
    cairo_surface_t* surface = backBuffer->surface();
    // One context spans every rectangle of this pass. The buffer is never cleared, so areas
    // outside them keep the last pass's pixels.
    auto* context = new CairoDrawContext(surface, CRect(0, 0, width, height));
    context->beginDraw();
    const std::shared_ptr<bool> stillAlive = liveness;
    for (const CRect& r : rects) {
        callback->platformDrawRect(context, r);
        if (!*stillAlive) {
            context->forget();
            return false; // closed while painting
        }
    }
    context->endDraw();
    context->forget();
    // Cairo's pending drawing must be in memory before the server copies from it.
    cairo_surface_flush(surface);
    // Only the repainted rectangles are copied to the window.
    for (const CRect& r : rects)
        backBuffer->copyToWindow(windowId, gc, r);
    backBuffer->copiesSent();
    flushAndCollect();
    return true;
}

} // namespace X11
} // namespace VSTGUI
