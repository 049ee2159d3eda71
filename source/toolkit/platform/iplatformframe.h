// The native window behind a frame, as the frame uses it. Each backend implements it; the
// frame owns its platform frame from open() to close(). Main (user-interface) thread only.
// Rectangles and points are in window pixels, relative to the window's top-left corner.
#pragma once

#include "toolkit/crect.h"
#include "toolkit/modifiers.h"
#include "toolkit/popupmenu.h"

namespace VSTGUI {

class CDrawContext;
struct Event;

// Extra backend-specific settings handed to CFrame::open (for example a host run loop);
// backends derive their own.
class IPlatformFrameConfig {
public:
    virtual ~IPlatformFrameConfig() = default;
};

// What a backend tells the frame that owns its window.
class IPlatformFrameCallback {
public:
    // The window gained (true) or lost (false) the keyboard focus.
    virtual void platformOnActivate(bool active) = 0;
    // Paints `rect` (window pixels) of the window's content into `context`, whose
    // coordinates are window pixels. The context's state is as before afterwards.
    virtual void platformDrawRect(CDrawContext* context, const CRect& rect) = 0;
    // An input event from the window: positions in window pixels. The frame routes it to
    // its views and marks it consumed when one took it.
    virtual void platformOnEvent(Event& event) = 0;

protected:
    ~IPlatformFrameCallback() = default;
};

class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;

    // The window's rectangle within its parent. False when it cannot be read.
    virtual bool getSize(CRect& size) const = 0;
    // Resizes the window. False when the window refused.
    virtual bool setSize(const CRect& size) = 0;
    // Schedules a repaint of `rect`. False when nothing was scheduled.
    virtual bool invalidRect(const CRect& rect) = 0;
    // The pointer position in window pixels. False when the platform cannot tell.
    virtual bool getCurrentMousePosition(CPoint& where) const = 0;
    // The modifier keys held now. False when the platform cannot tell.
    virtual bool getCurrentModifiers(Modifiers& modifiers) const = 0;
    // Shows a pop-up menu (`spec.where` in window pixels) and calls `done` once, when the user
    // chose an item or dismissed the menu; closing the window closes the menu without calling
    // it. False, `done` never called, when the platform has no pop-up menus or the menu could
    // not open. One menu at a time: a new one closes the last (which reports -1).
    virtual bool showPopupMenu(const PopupMenuSpec& /*spec*/, PopupMenuDone /*done*/) {
        return false;
    }
};

} // namespace VSTGUI
