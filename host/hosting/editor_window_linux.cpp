// The editor's window on X11: a top-level XCB window the view is embedded in
// ("X11EmbedWindowID"), and a poll loop that serves as the host's run loop.
#include "hosting/editor_window.h"

#include <cairo.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tovrin_host {

using namespace Steinberg;

namespace {

using Clock = std::chrono::steady_clock;

// Hosts the view in a top-level X window and also acts as the plug-in's run loop: the descriptors
// and timers the plug-in registers here are served only from pump, so the host must keep calling
// pump for the editor to work.
class X11EditorWindow final : public EditorWindowBase, public IPlugFrame, public Linux::IRunLoop {
public:
    // Takes ownership of the connection: the destructor disconnects it, including when create
    // fails part way.
    X11EditorWindow(IPlugView* view, xcb_connection_t* c) : EditorWindowBase(view), c(c) {}

    // Teardown order matters: the view is detached and loses its frame before the handler and
    // timer references it gave are released, and the window is destroyed before the connection it
    // belongs to is closed.
    ~X11EditorWindow() override {
        // Only set after attached() succeeded, so a view that never opened is not told it was
        // removed.
        if (attached)
            view->removed();
        view->setFrame(nullptr);
        for (const Handler& h : handlers)
            h.handler->release();
        for (const Timer& t : timers)
            t.handler->release();
        if (window != XCB_WINDOW_NONE)
            xcb_destroy_window(c, window);
        xcb_disconnect(c);
    }

    // On any failure it returns false with error set and leaves whatever it made for the
    // destructor to undo, so the caller only has to drop the object.
    bool create(double scale, std::string& error) {
        if (!joinView(this, scale, error))
            return false;

        // Uses the first screen the server lists; the window is sized from currentWidth and
        // currentHeight as they stand after joinView.
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        // XCB takes value-list entries in the order of their mask bits, so the background pixel
        // must come before the event mask; STRUCTURE_NOTIFY is what delivers the ConfigureNotify
        // events that handleWindowEvents turns into user resizes.
        const uint32_t values[] = {unpaintedColour,
                                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                          static_cast<uint16_t>(currentWidth), static_cast<uint16_t>(currentHeight),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // sizeof title - 1 leaves out the terminating NUL, so the property holds just the
        // characters.
        const char title[] = "tovrin-host";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof title - 1, title);
        // Listing WM_DELETE_WINDOW in WM_PROTOCOLS makes the window manager send a client message
        // on close instead of killing the client; handleWindowEvents turns that message into
        // closed.
        protocols = atom("WM_PROTOCOLS");
        deleteWindow = atom("WM_DELETE_WINDOW");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                            &deleteWindow);
        // Mapped and flushed before attaching: the plug-in draws through its own connection, so
        // the window must already exist on the server when it embeds into it.
        xcb_map_window(c, window);
        xcb_flush(c);

        if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
            error = "the editor does not support X11 windows";
            return false;
        }
        // The XID travels as a pointer-sized integer, not a real pointer; nativeWindow hands out
        // the same value.
        if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(window)),
                           kPlatformTypeX11EmbedWindowID) != kResultOk) {
            error = "the editor could not open in the window";
            return false;
        }
        attached = true;
        return true;
    }

    // --- EditorWindow ---

    void* nativeWindow() const override {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    }

    // Wraps the captured pixels in a cairo surface without copying; RGB24 ignores each pixel's top
    // byte, and the stride is width times 4, for example 3200 bytes per row at 800 pixels wide.
    // The surface borrows the vector's memory, so it is destroyed before the vector goes out of
    // scope.
    bool savePicture(const std::string& path, int timeoutMs, std::string& error) override {
        std::vector<uint32_t> pixels;
        if (!picture(pixels, timeoutMs, error))
            return false;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, currentWidth,
            currentHeight, currentWidth * 4);
        const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + path + ": " + cairo_status_to_string(status);
            return false;
        }
        return true;
    }

    // --- IPlugFrame ---

    tresult PLUGIN_API resizeView(IPlugView* asking, ViewRect* newSize) override {
        return resizeForView(asking, newSize);
    }

    // --- Linux::IRunLoop ---

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler,
                                            Linux::FileDescriptor fd) override {
        // Each registration takes a reference that unregisterEventHandler or the destructor gives
        // back; registering the same handler twice adds a second entry, and each unregister
        // removes one.
        if (!handler)
            return kInvalidArgument;
        handler->addRef();
        handlers.push_back({handler, fd});
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override {
        auto found = std::find_if(handlers.begin(), handlers.end(),
                                  [handler](const Handler& h) { return h.handler == handler; });
        if (found == handlers.end())
            return kInvalidArgument;
        handlers.erase(found);
        handler->release();
        return kResultOk;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override {
        // A timer is first due one interval after it registers; a zero interval would leave it due
        // on every pass, so it is refused.
        if (!handler || milliseconds == 0)
            return kInvalidArgument;
        handler->addRef();
        timers.push_back(
            {handler, milliseconds, Clock::now() + std::chrono::milliseconds(milliseconds)});
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override {
        auto found = std::find_if(timers.begin(), timers.end(),
                                  [handler](const Timer& t) { return t.handler == handler; });
        if (found == timers.end())
            return kInvalidArgument;
        timers.erase(found);
        handler->release();
        return kResultOk;
    }

    // Owned by the tool: the plug-in's references keep nothing alive.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
        // FUnknown is answered with the IPlugFrame view; the plug-in reaches IRunLoop by querying
        // the frame it was given.
        if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Counts are not kept: the object lives exactly as long as the unique_ptr that open returns.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Handler {
        // Handler and descriptor are stored together so the descriptor can be polled and then
        // passed back to onFDIsSet.
        Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        Linux::ITimerHandler* handler;
        // Milliseconds; each firing schedules the next one interval after the pass in which it
        // fired.
        uint64_t interval;
        Clock::time_point due;
    };

    xcb_atom_t atom(const char* name) {
        // A blocking round trip; only_if_exists 0 creates the atom if the server lacks it, and a
        // failed request gives XCB_ATOM_NONE. The reply is allocated by XCB and must be freed even
        // when it is null-checked.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    // The size asked for is the client area; the window manager adds any frame around it.
    void configure(int width, int height) override {
        if (width == currentWidth && height == currentHeight)
            return;
        currentWidth = width;
        currentHeight = height;
        const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c);
    }

    // One pass: the window's events, ready descriptors (waiting up to `waitMs` or the next
    // timer), then due timers. Handlers may register and unregister from their callbacks.
    void pump(int waitMs) override {
        // Drains events already queued before the wait, so a pending close or resize is seen
        // without waiting.
        handleWindowEvents();
        auto now = Clock::now();
        // Each timer can only shorten the wait. Example: waitMs 100 and a timer due in 12.3 ms
        // gives ceil 13, so the wait is 13 ms; an overdue timer gives a negative value clamped to
        // 0, so poll returns at once. With no timers, waitMs reaches poll unchanged, and a
        // negative value there means no time limit.
        for (const Timer& t : timers) {
            // Rounded up, so that the wait ends when the timer is due and not just before.
            const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(t.due - now).count();
            waitMs =
                static_cast<int>(std::max<long long>(0, std::min<long long>(waitMs, untilDue)));
        }
        // Entry 0 is the X connection, so window events also end the wait; entry i after it
        // belongs to handlers[i - 1].
        std::vector<pollfd> fds;
        fds.push_back({xcb_get_file_descriptor(c), POLLIN, 0});
        for (const Handler& h : handlers)
            fds.push_back({h.fd, POLLIN, 0});
        // A copy taken at the same moment as fds keeps indices matched even if a callback changes
        // handlers; isRegistered then skips any handler an earlier callback in this pass removed.
        const std::vector<Handler> polled = handlers;
        if (poll(fds.data(), fds.size(), waitMs) > 0) {
            if (fds[0].revents)
                handleWindowEvents();
            for (size_t i = 1; i < fds.size(); ++i) {
                // Hang-up and error wake the handler too, so it can find its descriptor closed
                // instead of waiting forever.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Linux::IEventHandler* handler = polled[i - 1].handler;
                if (isRegistered(handler))
                    handler->onFDIsSet(polled[i - 1].fd);
            }
        }
        // Time is read again after the wait. Due handlers are gathered first and called
        // afterwards, since onTimer may register or unregister and reshape the vector being
        // walked; rescheduling from now means a late timer fires once, not in a burst of catch-up
        // calls.
        now = Clock::now();
        std::vector<Linux::ITimerHandler*> due;
        for (Timer& t : timers) {
            if (t.due <= now) {
                due.push_back(t.handler);
                t.due = now + std::chrono::milliseconds(t.interval);
            }
        }
        for (Linux::ITimerHandler* handler : due)
            if (isRegistered(handler))
                handler->onTimer();
    }

    bool isRegistered(const Linux::IEventHandler* handler) const {
        return std::any_of(handlers.begin(), handlers.end(),
                           [handler](const Handler& h) { return h.handler == handler; });
    }
    bool isRegistered(const Linux::ITimerHandler* handler) const {
        return std::any_of(timers.begin(), timers.end(),
                           [handler](const Timer& t) { return t.handler == handler; });
    }

    void handleWindowEvents() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The 0x80 bit marks events sent by another client, such as the window manager's close
            // message and synthetic ConfigureNotify; masking it off treats those like the server's
            // own.
            switch (event->response_type & 0x7f) {
            case XCB_CONFIGURE_NOTIFY: {
                auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                // Moves also produce ConfigureNotify; only a size that differs from the current
                // one for this window counts as a resize.
                if (e->window == window && (e->width != currentWidth || e->height != currentHeight))
                    userResize(e->width, e->height);
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (e->type == protocols && e->data.data32[0] == deleteWindow)
                    closed = true;
                break;
            }
            default:
                break;
            }
            // XCB allocates each event; it is freed here whatever its type.
            std::free(event);
        }
        // A broken connection yields no more events, so it is treated as a close to let the host's
        // loop end.
        if (xcb_connection_has_error(c))
            closed = true;
    }

    // The window's pixels, 0x00RRGGBB per pixel, rows top to bottom.
    bool capture(std::vector<uint32_t>& pixels) override {
        // Fetches the whole window in one blocking request, with ~0u selecting all planes.
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              static_cast<uint16_t>(currentWidth),
                                              static_cast<uint16_t>(currentHeight), ~0u),
                                nullptr);
        if (!reply)
            return false;
        const size_t count = static_cast<size_t>(currentWidth) * currentHeight;
        // Only depth 24 with exactly 4 bytes per pixel and no row padding is accepted, for example
        // 800 by 600 needs 1,920,000 bytes; any other layout returns false and leaves pixels
        // untouched.
        const bool ok = reply->depth == 24 &&
                        static_cast<size_t>(xcb_get_image_data_length(reply)) == count * 4;
        if (ok) {
            pixels.resize(count);
            std::memcpy(pixels.data(), xcb_get_image_data(reply), count * 4);
            // The top byte is unused at depth 24 and may hold anything; clearing it gives the
            // 0x00RRGGBB form.
            for (uint32_t& p : pixels)
                p &= 0xffffff;
        }
        std::free(reply);
        return ok;
    }

    xcb_connection_t* c;
    // Stays XCB_WINDOW_NONE until create makes the window, which tells the destructor whether
    // there is one to destroy.
    xcb_window_t window = XCB_WINDOW_NONE;
    // Both atoms are interned in create and compared against incoming client messages to recognise
    // a close request.
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
    bool attached = false;
    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};

} // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(IPlugView* view, double scale,
                                                 const std::string& display, std::string& error) {
    // The plug-in opens its own connection to the default display: name it for both.
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    // DISPLAY is set before connecting with a null name, so this connection and the plug-in's own
    // both reach the same server; setenv's last argument overwrites any earlier value.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect gives back a connection object even on failure, which still has to be
    // disconnected.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        error = "cannot open the X display";
        return nullptr;
    }
    auto window = std::make_unique<X11EditorWindow>(view, c);
    // On failure the unique_ptr deletes the window, and its destructor closes the connection as
    // well.
    if (!window->create(scale, error))
        return nullptr;
    return window;
}

} // namespace tovrin_host
