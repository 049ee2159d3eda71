/*
 * Implements the base view: its rectangle, flag bits, repaint path, tree links and event dispatch.
 * A repaint request either stays as a dirty flag or goes straight to invalidRect, which climbs
 * through parents while the view is attached and visible. attached and removed set or clear the
 * parent and frame pointers together with the attached flag, and report to the frame.
 * dispatchEvent offers an event to listeners and then to a typed handler. The default mouse
 * handlers forward to the older result-returning handlers and turn their results into consumption.
 */
#include "toolkit/cview.h"

#include <algorithm>
#include <cmath>

#include "toolkit/cframe.h"
#include "toolkit/iviewlistener.h"

namespace VSTGUI {

const IdStringPtr kMsgViewSizeChanged = "kMsgViewSizeChanged";

bool CView::kDirtyCallAlwaysOnMainThread = false;

CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

void CView::draw(CDrawContext* /*context*/) {
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/) {
    draw(context);
}

bool CView::coversOpaquely(CDrawContext& /*context*/, const CRect& /*rect*/) const {
    return false;
}

// In immediate mode the flag never stays set. A true request invalidates at once when attached,
// and a false one only clears the flag.
void CView::setDirty(bool state) {
    if (kDirtyCallAlwaysOnMainThread) {
        setFlag(kDirty, false);
        if (state && isAttached())
            invalidViewArea();
        return;
    }
    setFlag(kDirty, state);
}

bool CView::isDirty() const {
    return hasFlag(kDirty);
}

void CView::invalid() {
    // Clearing the mark first keeps it from causing a second invalidation of the same area later.
    setDirty(false);
    invalidViewArea();
}

void CView::invalidViewArea() {
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect) {
    // Requests from detached or hidden views are dropped. Otherwise the rectangle goes up
    // unchanged, since it is already in the parent's coordinates.
    if (parentView && isAttached() && hasFlag(kVisible))
        parentView->invalidRect(rect);
}

void CView::setViewSize(const CRect& rect, bool invalid) {
    // An equal rectangle changes nothing and sends no notification.
    if (rect == size)
        return;
    // In immediate mode the old area is invalidated before the size changes; setDirty then covers
    // the new one, so both repaint.
    if (invalid && kDirtyCallAlwaysOnMainThread && isAttached())
        invalidViewArea();
    // The mouseable area follows the size only while it still equals it; a custom area is kept.
    if (mouseableArea == size)
        mouseableArea = rect;
    size = rect;
    if (invalid)
        setDirty();
    if (parentView)
        parentView->notify(this, kMsgViewSizeChanged);
}

// Showing sets the flag first because invalidRect ignores hidden views. Hiding invalidates while
// the view is still visible, so the area it leaves is repainted.
void CView::setVisible(bool state) {
    if (state) {
        setFlag(kVisible, true);
        invalid();
    } else {
        invalid();
        setFlag(kVisible, false);
    }
}

bool CView::isVisible() const {
    return hasFlag(kVisible) && alpha > 0.f;
}

void CView::setAlphaValue(float newAlpha) {
    // NaN is rejected, and an unchanged alpha causes no repaint.
    if (newAlpha == alpha || std::isnan(newAlpha))
        return;
    alpha = newAlpha;
    invalid();
}

void CView::setMouseEnabled(bool state) {
    setFlag(kMouseEnabled, state);
}

void CView::setTransparency(bool state) {
    if (state == getTransparency())
        return;
    setFlag(kTransparent, state);
    setDirty(true);
}

// Tests the mouseable area rather than the view size; both are in parent coordinates.
bool CView::hitTest(const CPoint& where, const Event& /*event*/) {
    return mouseableArea.pointInside(where);
}

VSTGUIEditorInterface* CView::getEditor() const {
    return parentFrame ? parentFrame->getEditor() : nullptr;
}

bool CView::attached(CView* parent) {
    // A null parent or an existing attachment is refused without any change.
    if (isAttached() || !parent)
        return false;
    parentView = parent;
    // Copied from the parent, so it is null when the parent has no frame, and then no frame is
    // told.
    parentFrame = parent->getFrame();
    setFlag(kAttached, true);
    if (parentFrame)
        parentFrame->onViewAdded(this);
    return true;
}

bool CView::removed(CView* /*parent*/) {
    if (!isAttached())
        return false;
    // The frame is told before the links are cleared, while the view can still reach it.
    if (parentFrame)
        parentFrame->onViewRemoved(this);
    parentView = nullptr;
    parentFrame = nullptr;
    setFlag(kAttached, false);
    return true;
}

// --- Events ---

namespace {

// Calls `handler` with `event` as `T` when it is one (its class matches its type).
template <typename T, typename Handler> void handleAs(Event& event, Handler handler) {
    // The dynamic_cast guards against an event whose type tag and class disagree; such an event is
    // skipped without a handler call.
    if (auto* typed = dynamic_cast<T*>(&event))
        handler(*typed);
}

// Any other result leaves the event unconsumed.
bool isHandled(CMouseEventResult result) {
    return result == kMouseEventHandled ||
           result == kMouseDownEventHandledButDontNeedMovedOrUpEvents ||
           result == kMouseMoveEventHandledButDontNeedMoreEvents;
}

} // namespace

void CView::dispatchEvent(Event& event) {
    // Walks from the last registered listener down. The bounds check skips indices left outside
    // the vector when a listener unregisters itself or others during its call.
    for (size_t i = eventListeners.size(); i-- > 0;) {
        if (i >= eventListeners.size())
            continue;
        eventListeners[i]->viewOnEvent(this, event);
        // A listener that consumes the event stops both the remaining listeners and the view's own
        // handler.
        if (event.consumed)
            return;
    }
    switch (event.type) {
    case EventType::MouseDown:
        handleAs<MouseDownEvent>(event, [this](auto& e) { onMouseDownEvent(e); });
        break;
    case EventType::MouseMove:
        handleAs<MouseMoveEvent>(event, [this](auto& e) { onMouseMoveEvent(e); });
        break;
    case EventType::MouseUp:
        handleAs<MouseUpEvent>(event, [this](auto& e) { onMouseUpEvent(e); });
        break;
    case EventType::MouseCancel:
        handleAs<MouseCancelEvent>(event, [this](auto& e) { onMouseCancelEvent(e); });
        break;
    case EventType::MouseEnter:
        handleAs<MouseEnterEvent>(event, [this](auto& e) { onMouseEnterEvent(e); });
        break;
    case EventType::MouseExit:
        handleAs<MouseExitEvent>(event, [this](auto& e) { onMouseExitEvent(e); });
        break;
    case EventType::MouseWheel:
        handleAs<MouseWheelEvent>(event, [this](auto& e) { onMouseWheelEvent(e); });
        break;
    case EventType::KeyDown:
    case EventType::KeyUp:
        handleAs<KeyboardEvent>(event, [this](auto& e) { onKeyboardEvent(e); });
        break;
    default:
        break;
    }
}

void CView::onMouseDownEvent(MouseDownEvent& event) {
    // A local copy, because the older handlers take a non-const reference; any change they make is
    // not written back to the event.
    CPoint where = event.mousePosition;
    applyMouseEventResult(event, onMouseDown(where, buttonStateFromMouseEvent(event)));
}

void CView::onMouseMoveEvent(MouseMoveEvent& event) {
    CPoint where = event.mousePosition;
    applyMouseEventResult(event, onMouseMoved(where, buttonStateFromMouseEvent(event)));
}

void CView::onMouseUpEvent(MouseUpEvent& event) {
    CPoint where = event.mousePosition;
    applyMouseEventResult(event, onMouseUp(where, buttonStateFromMouseEvent(event)));
}

void CView::onMouseCancelEvent(MouseCancelEvent& event) {
    // Cancel, enter and exit only mark the event consumed when handled; nothing is applied back.
    if (isHandled(onMouseCancel()))
        event.consumed = true;
}

void CView::onMouseEnterEvent(MouseEnterEvent& event) {
    CPoint where = event.mousePosition;
    if (isHandled(onMouseEntered(where, buttonStateFromMouseEvent(event))))
        event.consumed = true;
}

void CView::onMouseExitEvent(MouseExitEvent& event) {
    CPoint where = event.mousePosition;
    if (isHandled(onMouseExited(where, buttonStateFromMouseEvent(event))))
        event.consumed = true;
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseCancel() {
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}

void CView::registerViewEventListener(IViewEventListener* listener) {
    // Null and duplicate listeners are ignored.
    if (listener &&
        std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
        eventListeners.push_back(listener);
}

void CView::unregisterViewEventListener(IViewEventListener* listener) {
    // Removes every occurrence; an unknown listener leaves the list unchanged.
    eventListeners.erase(std::remove(eventListeners.begin(), eventListeners.end(), listener),
                         eventListeners.end());
}

CPoint& CView::frameToLocal(CPoint& point) const {
    // Stops at the frame or at a parent that is not a container: the frame's children already use
    // frame coordinates.
    auto* parent = dynamic_cast<const CViewContainer*>(parentView);
    if (!parent || parent == parentFrame)
        return point;
    // The parent first maps the point into its own parent's space, then into its children's space,
    // so outer offsets apply before inner ones.
    parent->frameToLocal(point);
    point = parent->parentToLocal(point);
    return point;
}

CPoint& CView::localToFrame(CPoint& point) const {
    auto* parent = dynamic_cast<const CViewContainer*>(parentView);
    if (!parent || parent == parentFrame)
        return point;
    // The reverse order: this level's offset is applied first, then the parent's own path up to
    // the frame.
    point = parent->localToParent(point);
    return parent->localToFrame(point);
}

} // namespace VSTGUI
