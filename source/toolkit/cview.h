// The base of everything shown in a frame: a rectangle in its parent's coordinates, its
// place in the view tree, visibility, mouse flags and the repaint protocol.
// Main (user-interface) thread only. Views are reference counted: a container owns its
// children; never delete a view directly.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/cbaseobject.h"
#include "toolkit/crect.h"
#include "toolkit/events.h"

namespace VSTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;
class IViewEventListener;
class VSTGUIEditorInterface;

// Sent to the parent (notify) after a view's rectangle changed.
extern const IdStringPtr kMsgViewSizeChanged;

// How a child follows its container's size change while autosizing is enabled.
enum CViewAutosizing : int32_t {
    kAutosizeNone = 0,
    kAutosizeLeft = 1 << 0,
    kAutosizeTop = 1 << 1,
    kAutosizeRight = 1 << 2,
    kAutosizeBottom = 1 << 3,
    kAutosizeColumn = 1 << 4,
    kAutosizeRow = 1 << 5,
    kAutosizeAll = kAutosizeLeft | kAutosizeTop | kAutosizeRight | kAutosizeBottom,
};

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);

    // When true, setDirty(true) on an attached view invalidates at once and the frame's idle
    // pass has nothing to do; when false (default), setDirty only marks the view and the
    // frame's idle() turns marks into invalidations. Process-wide.
    static bool kDirtyCallAlwaysOnMainThread;

    // --- Drawing ---
    // Paints the view at getViewSize() (parent coordinates), then clears the dirty state.
    virtual void draw(CDrawContext* context);
    // Paints the part `updateRect` (parent coordinates); the default paints everything.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // Whether drawing the view into `rect` (parent coordinates, within the view) with
    // `context` as it is set up for the parent's children now, with full alpha, would make
    // every device pixel there opaque and independent of what was drawn beneath: its
    // container then leaves out what lies beneath. The default: false.
    virtual bool coversOpaquely(CDrawContext& context, const CRect& rect) const;

    // --- Repaint ---
    // Marks the view as needing a repaint (see kDirtyCallAlwaysOnMainThread). With the static
    // false this only sets a flag.
    virtual void setDirty(bool state = true);
    virtual bool isDirty() const;
    // Clears the dirty state and invalidates the whole view.
    virtual void invalid();
    // Passes `rect` (parent coordinates) to the parent for repainting, when attached and
    // visible.
    virtual void invalidRect(const CRect& rect);

    // --- Geometry (parent coordinates) ---
    const CRect& getViewSize() const { return size; }
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    // Stores `rect`, marks the view dirty when `invalid`, and tells the parent
    // (kMsgViewSizeChanged). Nothing happens when the rectangle is unchanged.
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    // Hook called by the parent after its own size changed; empty here.
    virtual void parentSizeChanged() {}
    // The area that takes the mouse; it follows the view size until set to something else.
    const CRect& getMouseableArea() const { return mouseableArea; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    int32_t getAutosizeFlags() const { return autosizeFlags; }
    void setAutosizeFlags(int32_t flags) { autosizeFlags = flags; }

    // --- Flags ---
    // Shows (flag on, then repaint) or hides (repaint, then flag off) the view.
    virtual void setVisible(bool state);
    // Visible flag set and alpha above 0.
    bool isVisible() const;
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alpha; }
    virtual void setMouseEnabled(bool state);
    bool getMouseEnabled() const { return hasFlag(kMouseEnabled); }
    // A transparent view lets clicks it does not take fall through to views below it.
    virtual void setTransparency(bool state);
    bool getTransparency() const { return hasFlag(kTransparent); }
    void setWantsFocus(bool state) { setFlag(kWantsFocus, state); }
    bool wantsFocus() const { return hasFlag(kWantsFocus); }

    // True when `where` (parent coordinates) is on the view's mouseable area.
    virtual bool hitTest(const CPoint& where, const Event& event = noEvent());

    // --- Tree ---
    // Null while detached, and for the frame.
    CView* getParentView() const { return parentView; }
    // The frame of the tree the view is attached to (null while detached); a frame is its
    // own frame.
    CFrame* getFrame() const { return parentFrame; }
    VSTGUIEditorInterface* getEditor() const;
    bool isAttached() const { return hasFlag(kAttached); }
    // True while the view is the child of a container.
    bool isSubview() const { return hasFlag(kSubview); }

    // Links the view into `parent`'s attached tree and reports it to the frame. False, doing
    // nothing, when already attached.
    virtual bool attached(CView* parent);
    // Reports the view to the frame and unlinks it. False when not attached.
    virtual bool removed(CView* parent);

    // --- Events ---
    // Offers `event` to the view's event listeners (last registered first, stopping when one
    // consumes it), then to the handler for its type. Positions are in parent coordinates.
    virtual void dispatchEvent(Event& event);
    // The handlers per event type. The mouse handlers call the older handlers below and
    // consume the event when those report it handled.
    virtual void onMouseDownEvent(MouseDownEvent& event);
    virtual void onMouseMoveEvent(MouseMoveEvent& event);
    virtual void onMouseUpEvent(MouseUpEvent& event);
    virtual void onMouseCancelEvent(MouseCancelEvent& event);
    virtual void onMouseEnterEvent(MouseEnterEvent& event);
    virtual void onMouseExitEvent(MouseExitEvent& event);
    virtual void onMouseWheelEvent(MouseWheelEvent& /*event*/) {}
    virtual void onKeyboardEvent(KeyboardEvent& /*event*/) {}
    // The older mouse handlers (`where` in parent coordinates); the defaults do nothing and
    // return kMouseEventNotImplemented.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // Listeners are not owned; each is registered at most once. They may (un)register
    // during a call.
    void registerViewEventListener(IViewEventListener* listener);
    void unregisterViewEventListener(IViewEventListener* listener);
    // Called by the frame when the view gains or loses the keyboard focus.
    virtual void takeFocus() {}
    virtual void looseFocus() {}
    // Maps a point in frame coordinates (those of the frame's children) to this view's
    // parent coordinates, and back.
    CPoint& frameToLocal(CPoint& point) const;
    CPoint& localToFrame(CPoint& point) const;

protected:
    ~CView() override = default;

    // Invalidates the whole view area through the parent; containers and the frame, whose
    // invalidRect takes their own children's coordinates, override it.
    virtual void invalidViewArea();

private:
    // Containers and the frame maintain the tree links and flags.
    friend class CViewContainer;
    friend class CFrame;

    enum Flag : uint32_t {
        kMouseEnabled = 1 << 0,
        kVisible = 1 << 1,
        kTransparent = 1 << 2,
        kWantsFocus = 1 << 3,
        kDirty = 1 << 4,
        kAttached = 1 << 5,
        kSubview = 1 << 6,
    };
    bool hasFlag(Flag flag) const { return (flags & flag) != 0; }
    void setFlag(Flag flag, bool state) { flags = state ? (flags | flag) : (flags & ~flag); }

    CRect size;
    CRect mouseableArea;
    CView* parentView = nullptr;
    CFrame* parentFrame = nullptr;
    uint32_t flags = kMouseEnabled | kVisible;
    int32_t autosizeFlags = kAutosizeNone;
    float alpha = 1.f;
    std::vector<IViewEventListener*> eventListeners;
};

} // namespace VSTGUI
