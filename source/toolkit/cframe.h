// The root of a view tree and its link to a native window (through the platform factory)
// and to the editor that owns it. It reports every view that joins or leaves its attached
// tree to one observer, forwards control gestures to the editor, negotiates size changes
// with the editor and turns repaint requests into window invalidations.
// Main (user-interface) thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/cviewcontainer.h"
#include "toolkit/ikeyboardhook.h"
#include "toolkit/imouseobserver.h"
#include "toolkit/iviewaddedremovedobserver.h"
#include "toolkit/platform/iplatformframe.h"
#include "toolkit/platform/platformtype.h"
#include "toolkit/vstguieditorinterface.h"

namespace VSTGUI {

class CFrame final : public CViewContainer, public IPlatformFrameCallback {
public:
    // `size` is in window pixels; `editor` may be null and is not owned.
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);

    // The knob mode used when the editor asks for -1, or when there is no editor.
    static int32_t kDefaultKnobMode;

    // --- Window ---
    // Creates the native window inside `parent`, then attaches the tree (the frame is
    // reported first, then every descendant) and repaints. False, changing nothing, for a
    // null parent, an open frame, no platform factory or a window that cannot be made.
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative,
              IPlatformFrameConfig* config = nullptr);
    // Removes (and reports) every view, releases the window and drops the caller's
    // reference to the frame, which normally deletes it.
    void close();
    // Null before open() and after close().
    IPlatformFrame* getPlatformFrame() const { return platformFrame.get(); }
    // True while the window has the keyboard focus.
    bool isActive() const { return active; }

    // --- Size ---
    // The window's rectangle (window pixels), or the frame's own rectangle without a window.
    // Always true.
    bool getSize(CRect& size) const;
    // Resizes frame and window to `width` x `height` window pixels: asks the editor
    // (beforeSizeChange) and the window first, then lays out the tree. True when the size
    // is now the requested one; false (size unchanged) when refused or for a negative or
    // non-finite size.
    bool setSize(CCoord width, CCoord height);
    // Scales the content by `zoom` (> 0) and resizes the frame to match, keeping the
    // children's own coordinates. False, changing nothing, when the resize is refused or
    // `zoom` is not a positive finite number.
    bool setZoom(double zoom);
    double getZoom() const { return zoom; }

    // --- Editor ---
    VSTGUIEditorInterface* getEditor() const { return editor; }
    // The editor's knob mode, or kDefaultKnobMode when it gives -1 or there is no editor.
    int32_t getKnobMode() const;
    // Forward a control gesture (by the control's tag) to the editor, if any.
    void beginEdit(int32_t index);
    void endEdit(int32_t index);

    // --- View tree ---
    // One observer (or null); not owned.
    void setViewAddedRemovedObserver(IViewAddedRemovedObserver* observer) {
        viewObserver = observer;
    }
    IViewAddedRemovedObserver* getViewAddedRemovedObserver() const { return viewObserver; }
    // Called by each view as it is attached to or detached from this frame's tree.
    void onViewAdded(CView* view);
    void onViewRemoved(CView* view);

    // --- Repaint and idle ---
    // Maps `rect` (local coordinates) to window pixels, widens it to whole pixels and
    // invalidates it in the window; nothing while hidden or without a window.
    void invalidRect(const CRect& rect) override;
    // The same for a view drawn above all others that changes nothing beneath it (an overlay
    // shown for a moment): the repaint is not counted as a request, so views that keep what
    // lies beneath them go on using it.
    void invalidOverlayRect(const CRect& rect);
    // Turns dirty marks into repaints, unless views invalidate at once
    // (CView::kDirtyCallAlwaysOnMainThread).
    void idle();
    // Repaints asked for (every invalidation, shown or not), for views that keep what lies
    // beneath them: pixels can change only where a repaint is asked for. How many so far, and
    // whether any after the first `since` reached into `windowRect` (window pixels); true also
    // when too many came since to tell.
    uint64_t getRepaintRequestCount() const { return repaintRequests; }
    bool repaintRequestedWithin(const CRect& windowRect, uint64_t since) const;
    // Whether drawRect is painting now, and whether a repaint was asked for since it began.
    bool isDrawing() const { return drawing; }
    bool repaintRequestedWhileDrawing() const { return repaintRequests != requestsWhenDrawn; }

    // --- Pop-up menus ---
    // Shows `spec` (its corner in frame coordinates) through the window; see
    // IPlatformFrame::showPopupMenu. False without a window.
    bool showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done);

    // --- Pointer ---
    // The pointer position from the window, mapped by the frame's transform. False, leaving
    // `where` as it was, without a window or when the platform cannot tell.
    bool getCurrentMouseLocation(CPoint& where) const;

    // Paints `updateRect` (window pixels): background and views under the frame's transform,
    // clipped to the rectangle and to the frame. The frame paints at the window's origin,
    // whatever its own rectangle's origin.
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    // The modifier keys held now, as the window reports them (none when it cannot tell).
    Modifiers getCurrentModifiers() const;

    // --- Events ---
    // Routes an event from the window (positions in window pixels) and marks it consumed
    // when something took it. Mouse downs, moves and ups go to the mouse observers first,
    // then to the views (downs to the topmost view under the pointer, moves and the up to the
    // view that captured the down); keys go to the keyboard hooks, then to the focus view and
    // its ancestors; the wheel to the topmost view under the pointer. Repaints requested
    // during the event are sent to the window together at its end, followed by the functions
    // queued with doAfterEventProcessing.
    void dispatchEvent(Event& event) override;
    // Queues `function` to run once the current event is done, and returns true; outside an
    // event it returns false and drops `function`.
    bool doAfterEventProcessing(std::function<void()>&& function);
    bool inEventProcessing() const { return eventDepth > 0; }
    // Observers and hooks are not owned; each is registered at most once; unregistering
    // during a callback is safe.
    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);
    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);
    // Tooltip support: whether it is on, and the hover delay before a tooltip shows.
    void enableTooltips(bool state, uint32_t delayMs = 1000);
    bool tooltipsEnabled() const { return tooltips; }
    uint32_t getTooltipDelay() const { return tooltipDelayMs; }

    // --- Keyboard focus ---
    // The view that gets key events first, or null. While the window is inactive the view is
    // only remembered; while active the old view is told looseFocus and the new one
    // takeFocus. A view not attached to this frame counts as null.
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    // Moves the focus to the next (or, `reverse`, previous) visible, mouse-enabled view that
    // wants focus after `oldFocus`, in tree order, wrapping around. False when there is none.
    bool advanceNextFocusView(CView* oldFocus, bool reverse = false);

    // IPlatformFrameCallback
    void platformOnActivate(bool state) override;
    void platformOnEvent(Event& event) override;
    void platformDrawRect(CDrawContext* context, const CRect& rect) override;

private:
    ~CFrame() override = default;
    void beforeDelete() override;
    void invalidViewArea() override;

    // Counts and remembers a repaint asked for in `windowRect`.
    void noteRequest(const CRect& windowRect);
    // Collects `windowRect` while an event is dispatched, else sends it to the window.
    void invalidateWindowRect(const CRect& windowRect, bool overlay = false);
    void finishEvent();
    void dispatchMouseDown(MouseDownEvent& event);
    void dispatchMouseMove(MouseMoveEvent& event);
    void dispatchMouseUp(MouseUpEvent& event);
    void dispatchKeyboard(KeyboardEvent& event);
    // Offers `event` (window pixels) to every mouse observer in frame coordinates.
    void callMouseObservers(MouseEvent& event);
    // Follows the pointer (window pixels) into and out of views; frozen during a capture.
    void updateHoverViews(const CPoint& where, const Modifiers& modifiers);
    // Sends MouseEnter (or MouseExit) to `view`, then tells the mouse observers.
    void sendHoverEvent(CView* view, bool entering, const CPoint& frameWhere,
                        const Modifiers& modifiers);
    void forEachMouseObserver(const std::function<void(IMouseObserver*)>& call);
    void forgetViewReferences(CView* view);

    VSTGUIEditorInterface* editor;
    IViewAddedRemovedObserver* viewObserver = nullptr;
    std::unique_ptr<IPlatformFrame> platformFrame;
    double zoom = 1;
    bool active = false;

    int eventDepth = 0;
    std::vector<CRect> collectedRects;
    std::vector<CRect> collectedOverlayRects;
    // The latest repaint requests in window pixels, request n at n % size.
    std::array<CRect, 16> recentRequests;
    uint64_t repaintRequests = 0;
    uint64_t requestsWhenDrawn = 0;
    bool drawing = false;
    std::deque<std::function<void()>> afterEvent;
    std::vector<IMouseObserver*> mouseObservers;
    std::vector<IKeyboardHook*> keyboardHooks;
    CView* focusView = nullptr;
    // The views under the pointer, outermost first.
    std::vector<CView*> hoverViews;
    bool tooltips = false;
    uint32_t tooltipDelayMs = 1000;
};

} // namespace VSTGUI
