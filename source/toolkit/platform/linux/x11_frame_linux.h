// A frame's window on X11: a child of the host's window on the frame's own XCB connection,
// whose descriptor and repaint timer run on the host's loop. The window maps itself when the
// embedder has seen its XEMBED info. Repaints are collected and drawn on a 16 ms loop timer
// into a back buffer (the size of the window, never cleared between paints, in memory shared
// with the server where it offers that), from which only the repainted rectangles are copied
// to the window.
// Main (user-interface) thread only.
#pragma once

#include <cairo.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "toolkit/platform/iplatformframe.h"
#include "toolkit/platform/linux/run_loop_registry_linux.h"
#include "toolkit/platform/linux/x11_back_buffer_linux.h"
#include "toolkit/platform/linux/x11_frame_config.h"
#include "toolkit/platform/linux/x11_input_linux.h"
#include "toolkit/platform/linux/x11_popup_menu_linux.h"
#include "toolkit/platform/linux/xcb_connection_linux.h"

namespace VSTGUI {
namespace X11 {

class Frame final : public IPlatformFrame, private IEventHandler, private ITimerHandler {
public:
    // The largest window side; X cannot make larger windows.
    static constexpr CCoord kMaxSide = 32767;
    // The repaint period.
    static constexpr uint64_t kRepaintMs = 16;

    // A mapped-on-embed child of `parent` with the size of `size` (whole pixels, 1 to
    // kMaxSide a side) on a new connection, registered with `config`'s run loop, which it
    // lends to `registry` while it lives. Null, leaving nothing behind, when any of that
    // fails: no loop, no display, an unknown parent, an unsupported visual, a bad size.
    static std::unique_ptr<Frame> create(IPlatformFrameCallback* callback, const CRect& size,
                                         xcb_window_t parent, const FrameConfig* config,
                                         RunLoopRegistry& registry);
    ~Frame() override;

    bool getSize(CRect& size) const override;
    bool setSize(const CRect& size) override;
    bool invalidRect(const CRect& rect) override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentModifiers(Modifiers& modifiers) const override;
    // A menu in a window of its own (X11::PopupMenu), closed with the frame.
    bool showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done) override;

    xcb_window_t window() const { return windowId; }
    // The open pop-up menu's window, or none.
    xcb_window_t popupWindow() const {
        return popup ? popup->window() : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }
    // Whether the window still exists (its parent may have destroyed it).
    bool alive() const { return !windowGone && !connection->broken(); }
    // Repaint passes so far (one per loop tick with something to paint).
    uint32_t paintCount() const { return paints; }
    // The rectangles waiting for the next repaint.
    const std::vector<CRect>& pendingRects() const { return dirty; }

private:
    Frame(IPlatformFrameCallback* callback, std::unique_ptr<XcbConnection> connection,
          SharedPointer<IRunLoop> loop, RunLoopRegistry& registry);
    bool makeWindow(xcb_window_t parent, const CRect& size);
    // The pointer position and the X state mask (buttons, modifiers).
    bool queryPointer(CPoint& where, uint16_t& mask) const;

    void onEvent() override;
    void onTimer() override;
    // Handles queued events (and, with `readSocket`, what the socket has); false when a
    // handler closed the frame.
    bool dispatchEvents(bool readSocket);
    void collectQueued();
    void flushAndCollect();
    void handle(const xcb_generic_event_t* event);
    // Passes `event` to the open menu; true when it took it. Reports the menu's answer.
    bool handlePopup(const xcb_generic_event_t* event);
    void handleXembed(const xcb_client_message_event_t* message);
    void addDirty(const CRect& rect);
    // False when the frame was closed while painting.
    bool paint();
    bool ensureBackBuffer();
    void startRepaintTimer();
    void stopRepaintTimer();

    IPlatformFrameCallback* callback;
    std::unique_ptr<XcbConnection> connection;
    SharedPointer<IRunLoop> loop;
    RunLoopRegistry& registry;
    xcb_window_t windowId = XCB_WINDOW_NONE;
    xcb_gcontext_t gc = 0;
    uint8_t depth = 0;
    int width = 0;
    int height = 0;
    bool fdRegistered = false;
    bool timerRegistered = false;
    bool windowGone = false;
    std::unique_ptr<InputTranslator> input;
    std::vector<CRect> dirty;
    std::deque<xcb_generic_event_t*> queued; // read by XCB outside onEvent, not yet handled
    std::unique_ptr<BackBuffer> backBuffer;
    uint32_t paints = 0;
    std::unique_ptr<PopupMenu> popup;
    PopupMenuDone popupDone;
    // False once destroyed; lets the event loop notice a handler that closed the frame.
    std::shared_ptr<bool> liveness = std::make_shared<bool>(true);
};

} // namespace X11
} // namespace VSTGUI
