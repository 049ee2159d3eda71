// A pop-up menu on X11: an override-redirect window at the pointer, on the frame's own
// connection, drawn by the toolkit (PopupMenuLayout), holding the pointer and keyboard grabs
// while it is open. The frame passes it every event first. Arrows move the highlight, Enter
// and Return choose, Escape or a click outside dismisses; a click on an enabled item chooses
// it. Main (user-interface) thread only.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/platform/iplatformframe.h"
#include "toolkit/platform/linux/x11_back_buffer_linux.h"
#include "toolkit/platform/linux/x11_input_linux.h"
#include "toolkit/platform/linux/xcb_connection_linux.h"
#include "toolkit/platform/popup_menu_layout.h"

namespace VSTGUI {
namespace X11 {

class PopupMenu final : public IPlatformFrameCallback {
public:
    // Shows the menu with its corner at `spec.where` (pixels of `frameWindow`), kept on the
    // screen, and grabs pointer and keyboard. Null, leaving nothing behind, when the window
    // cannot be made or either grab fails.
    static std::unique_ptr<PopupMenu> open(XcbConnection& connection, xcb_window_t frameWindow,
                                           const PopupMenuSpec& spec);
    // Ungrabs and destroys the window.
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Takes `event` when it belongs to the menu (true).
    bool handle(const xcb_generic_event_t* event);
    // The user's answer once given: the item chosen, or -1.
    std::optional<int32_t> answer() const { return chosen; }
    xcb_window_t window() const { return windowId; }

    // IPlatformFrameCallback: input from the menu's own translator.
    void platformOnActivate(bool) override {}
    void platformDrawRect(CDrawContext*, const CRect&) override {}
    void platformOnEvent(Event& event) override;

private:
    PopupMenu(XcbConnection& connection, const PopupMenuSpec& spec)
        : connection(connection), layout(spec) {}

    void highlight(int32_t item);
    void paint();

    XcbConnection& connection;
    PopupMenuLayout layout;
    xcb_window_t windowId = XCB_WINDOW_NONE;
    xcb_gcontext_t gc = 0;
    uint8_t depth = 24;
    std::unique_ptr<InputTranslator> input;
    std::unique_ptr<BackBuffer> buffer;
    int32_t highlighted = -1;
    // The item a press inside went down on: a release there chooses it.
    int32_t pressed = -1;
    std::optional<int32_t> chosen;
};

} // namespace X11
} // namespace VSTGUI
