/*
 * CFrame is the root of a view tree tied to a platform window. It opens and closes the platform
 * frame, applies zoom as a scale transform, and routes platform events to views while tracking the
 * hover chain, the keyboard focus view, mouse observers and keyboard hooks. While an event is
 * being dispatched, invalidations are collected and merged. They are flushed, together with queued
 * after-event functions, when the outermost dispatch ends. Each non-overlay repaint request is
 * also recorded in a small ring buffer, so repaintRequestedWithin can tell whether an area was
 * asked for since a given request count.
 */
#include "toolkit/cframe.h"

#include <algorithm>
#include <cmath>

#include "toolkit/knobmode.h"
#include "toolkit/platform/platformfactory.h"

namespace VSTGUI {

// Used by getKnobMode whenever there is no editor or the editor reports -1.
int32_t CFrame::kDefaultKnobMode = kCircularMode;

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
    : CViewContainer(size), editor(editor) {
    parentFrame = this;
}

// Hover and focus pointers are cleared before the children go, so no raw pointer to a removed view
// survives. The platform frame is dropped before the base teardown.
void CFrame::beforeDelete() {
    hoverViews.clear();
    focusView = nullptr;
    removeAll(true);
    platformFrame.reset();
    CViewContainer::beforeDelete();
}

// --- Window ---

bool CFrame::open(void* parent, PlatformType type, IPlatformFrameConfig* config) {
    // A second open without an intervening close fails, as does a null parent.
    if (!parent || isAttached() || platformFrame)
        return false;
    IPlatformFactory* factory = getPlatformFactory();
    if (!factory)
        return false;
    platformFrame = factory->createFrame(this, getViewSize(), parent, type, config);
    if (!platformFrame)
        return false;
    attached(this);
    parentView = nullptr;
    invalid();
    return true;
}

void CFrame::close() {
    hoverViews.clear();
    focusView = nullptr;
    removeAll(true);
    platformFrame.reset();
    // Releases a reference; if it was the last one, the frame is destroyed here.
    forget();
}

// --- Size ---

bool CFrame::getSize(CRect& size) const {
    // Always returns true, falling back to the view size when there is no platform frame or it
    // cannot report its size.
    if (!platformFrame || !platformFrame->getSize(size))
        size = getViewSize();
    return true;
}

bool CFrame::setSize(CCoord width, CCoord height) {
    // Rejects NaN, infinite and negative sizes; zero is allowed.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0)
        return false;
    const CRect oldSize = getViewSize();
    CRect newSize = oldSize;
    newSize.setWidth(width).setHeight(height);
    // An unchanged size succeeds without consulting the editor or the platform.
    if (newSize == oldSize)
        return true;
    // Either the editor or the platform frame can refuse; in both cases the view size is left
    // untouched.
    if (editor && !editor->beforeSizeChange(newSize, oldSize))
        return false;
    if (platformFrame && !platformFrame->setSize(newSize))
        return false;
    CViewContainer::setViewSize(newSize);
    return true;
}

bool CFrame::setZoom(double newZoom) {
    if (!std::isfinite(newZoom) || !(newZoom > 0))
        return false;
    const bool oldAutosizing = getAutosizingEnabled();
    const CGraphicsTransform oldTransform = getTransform();
    const double oldZoom = zoom;
    // Size at zoom 1. Example: width 400 at zoom 2 gives 200, so setZoom(1.5) asks for width 300.
    const CPoint unzoomed(getWidth() / oldZoom, getHeight() / oldZoom);

    // Autosizing is off during the resize so the children are not resized as well; the scale
    // transform scales them instead.
    setAutosizingEnabled(false);
    setTransform(CGraphicsTransform().scale(newZoom, newZoom));
    zoom = newZoom;
    const bool resized = setSize(unzoomed.x * newZoom, unzoomed.y * newZoom);
    // setSize failed before changing the view size, so restoring transform and zoom returns the
    // frame to its old state.
    if (!resized) {
        setTransform(oldTransform);
        zoom = oldZoom;
    }
    setAutosizingEnabled(oldAutosizing);
    return resized;
}

// --- Editor ---

int32_t CFrame::getKnobMode() const {
    // -1 from the editor means no preference of its own.
    const int32_t mode = editor ? editor->getKnobMode() : -1;
    return mode == -1 ? kDefaultKnobMode : mode;
}

void CFrame::beginEdit(int32_t index) {
    if (editor)
        editor->beginEdit(index);
}

void CFrame::endEdit(int32_t index) {
    if (editor)
        editor->endEdit(index);
}

// --- View tree ---

void CFrame::onViewAdded(CView* view) {
    if (viewObserver)
        viewObserver->onViewAdded(this, view);
}

void CFrame::onViewRemoved(CView* view) {
    // References are dropped before the observer hears of the removal. Clearing focus also makes a
    // removed focus view lose focus when the frame is active.
    forgetViewReferences(view);
    if (viewObserver)
        viewObserver->onViewRemoved(this, view);
}

void CFrame::forgetViewReferences(CView* view) {
    if (view == focusView)
        setFocusView(nullptr);
    hoverViews.erase(std::remove(hoverViews.begin(), hoverViews.end(), view), hoverViews.end());
}

// --- Repaint and idle ---

void CFrame::invalidRect(const CRect& rect) {
    // Frame coordinates become window coordinates through the zoom transform. The rectangle is
    // made integral and recorded before invalidation.
    CRect r = getTransform().transform(rect);
    r.makeIntegral();
    noteRequest(r);
    invalidateWindowRect(r);
}

bool CFrame::showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done) {
    if (!platformFrame)
        return false;
    PopupMenuSpec inWindow = spec;
    // The popup position is moved into window coordinates; everything else in the spec is passed
    // on as given.
    inWindow.where = getTransform().transform(spec.where);
    return platformFrame->showPopupMenu(inWindow, std::move(done));
}

void CFrame::invalidOverlayRect(const CRect& rect) {
    CRect r = getTransform().transform(rect);
    r.makeIntegral();
    // Overlay requests are not recorded by noteRequest, so repaintRequestedWithin never reports
    // them.
    invalidateWindowRect(r, true);
}

void CFrame::invalidViewArea() {
    const CRect whole(CPoint(), getViewSize().getSize());
    noteRequest(whole);
    invalidateWindowRect(whole);
}

void CFrame::noteRequest(const CRect& windowRect) {
    // Request number n goes into slot n % size, overwriting the oldest. With 8 slots, request 9
    // (counting from 0) lands in slot 1.
    recentRequests[repaintRequests % recentRequests.size()] = windowRect;
    ++repaintRequests;
}

bool CFrame::repaintRequestedWithin(const CRect& windowRect, uint64_t since) const {
    // When `since` is ahead of the count, or older than the ring still holds, the answer is a
    // cautious true. Example: 8 slots, count 20, since 10 gives 10 > 8, so true.
    if (since > repaintRequests || repaintRequests - since > recentRequests.size())
        return true;
    for (uint64_t n = since; n < repaintRequests; ++n) {
        const CRect& asked = recentRequests[n % recentRequests.size()];
        // Rectangles that are empty, not finite or upside down are taken to reach anywhere.
        if (!(asked.left < asked.right && asked.top < asked.bottom) ||
            asked.rectOverlap(windowRect))
            return true;
    }
    return false;
}

void CFrame::invalidateWindowRect(const CRect& windowRect, bool overlay) {
    // Dropped requests are still recorded by the callers, because noteRequest runs first.
    if (!isVisible() || !platformFrame || windowRect.isEmpty())
        return;
    // Outside event processing the platform is told at once. Inside, requests are only collected
    // until finishEvent.
    if (!inEventProcessing()) {
        platformFrame->invalidRect(windowRect);
        return;
    }
    // Overlapping requests merge into one rectangle; overlays' only among themselves, so that
    // the views beneath repaint in the same pieces with or without them.
    std::vector<CRect>& collected = overlay ? collectedOverlayRects : collectedRects;
    CRect merged = windowRect;
    for (auto it = collected.begin(); it != collected.end();) {
        if (it->rectOverlap(merged)) {
            merged.unite(*it);
            // Erasing invalidates the iterator. The scan restarts because the grown rectangle may
            // now overlap ones already passed. Example: A and C are disjoint and B touches both; B
            // absorbs A, then C.
            collected.erase(it);
            it = collected.begin();
        } else {
            ++it;
        }
    }
    collected.push_back(merged);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (!context)
        return;
    // Records the request count at which this draw began.
    requestsWhenDrawn = repaintRequests;
    drawing = true;
    context->saveGlobalState();
    CRect clip;
    context->getClipRect(clip);
    // Drawing is limited to the context's clip, the update rectangle and the frame's own bounds.
    clip.bound(updateRect);
    clip.bound(CRect(CPoint(), getViewSize().getSize()));
    context->setClipRect(clip);
    if (!clip.isEmpty())
        drawContents(context, clip);
    context->restoreGlobalState();
    drawing = false;
    setDirty(false);
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& rect) {
    if (!rect.isEmpty())
        drawRect(context, rect);
}

void CFrame::idle() {
    // Dirty views are invalidated here only when kDirtyCallAlwaysOnMainThread is false.
    if (!kDirtyCallAlwaysOnMainThread)
        invalidateDirtyViews();
}

// --- Pointer ---

Modifiers CFrame::getCurrentModifiers() const {
    Modifiers held;
    // Without a platform frame, or when it cannot tell, no modifiers are reported.
    if (!platformFrame || !platformFrame->getCurrentModifiers(held))
        return Modifiers();
    return held;
}

bool CFrame::getCurrentMouseLocation(CPoint& where) const {
    CPoint position;
    if (!platformFrame || !platformFrame->getCurrentMousePosition(position))
        return false;
    where = getTransform().transform(position);
    return true;
}

// --- Events ---

void CFrame::platformOnEvent(Event& event) {
    dispatchEvent(event);
}

void CFrame::dispatchEvent(Event& event) {
    // Whatever a handler does (even closing the frame), the frame lives until the end.
    remember();
    ++eventDepth;
    switch (event.type) {
    case EventType::MouseDown:
        if (auto* down = dynamic_cast<MouseDownEvent*>(&event))
            dispatchMouseDown(*down);
        break;
    case EventType::MouseMove:
        if (auto* move = dynamic_cast<MouseMoveEvent*>(&event))
            dispatchMouseMove(*move);
        break;
    case EventType::MouseUp:
        if (auto* up = dynamic_cast<MouseUpEvent*>(&event))
            dispatchMouseUp(*up);
        break;
    case EventType::MouseExit:
        // The pointer left the window.
        if (!getMouseDownView()) {
            const Modifiers none;
            for (size_t i = hoverViews.size(); i-- > 0;)
                if (i < hoverViews.size())
                    sendHoverEvent(hoverViews[i], false, CPoint(), none);
            hoverViews.clear();
        }
        // Consumed even when a view holds the mouse and no exit was sent.
        event.consumed = true;
        break;
    case EventType::MouseWheel:
        if (auto* wheel = dynamic_cast<MouseWheelEvent*>(&event)) {
            CView::dispatchEvent(*wheel);
            // Scrolling may move content under a still pointer, so hover is recomputed afterwards.
            updateHoverViews(wheel->mousePosition, wheel->modifiers);
        }
        break;
    case EventType::KeyDown:
    case EventType::KeyUp:
        if (auto* key = dynamic_cast<KeyboardEvent*>(&event))
            dispatchKeyboard(*key);
        break;
    default:
        CView::dispatchEvent(event);
        break;
    }
    --eventDepth;
    // Only the outermost dispatch flushes collected rectangles and runs queued functions.
    if (eventDepth == 0)
        finishEvent();
    forget();
}

void CFrame::finishEvent() {
    std::vector<CRect> rects;
    // Swapping empties the collections first. With eventDepth at 0, each replayed rectangle goes
    // straight to the platform, overlays after the rest.
    rects.swap(collectedRects);
    rects.insert(rects.end(), collectedOverlayRects.begin(), collectedOverlayRects.end());
    collectedOverlayRects.clear();
    for (const CRect& rect : rects)
        invalidateWindowRect(rect);
    while (!afterEvent.empty()) {
        // Each function is taken off the queue before it runs, so it can touch the queue freely.
        // The loop keeps going until the queue stays empty.
        std::function<void()> function = std::move(afterEvent.front());
        afterEvent.pop_front();
        if (function)
            function();
    }
}

bool CFrame::doAfterEventProcessing(std::function<void()>&& function) {
    // Outside event processing nothing is queued and false is returned.
    if (!inEventProcessing())
        return false;
    afterEvent.push_back(std::move(function));
    return true;
}

void CFrame::dispatchMouseDown(MouseDownEvent& event) {
    callMouseObservers(event);
    if (event.consumed)
        return;
    // Any previous mouse-down view is cleared before the base dispatch picks the target.
    setMouseDownView(nullptr);
    CView::dispatchEvent(event);
}

void CFrame::dispatchMouseMove(MouseMoveEvent& event) {
    updateHoverViews(event.mousePosition, event.modifiers);
    callMouseObservers(event);
    if (event.consumed)
        return;
    CView::dispatchEvent(event);
    if (event.consumed)
        return;
    // Nothing captured took it: the views under the pointer, innermost first, without buttons.
    const CPoint local = parentToLocal(event.mousePosition);
    const CPoint windowWhere = event.mousePosition;
    event.buttonState.clear();
    // A copy, so handlers may change hover. Views that have left hoverViews are skipped, and the
    // back of the chain (the innermost view) goes first.
    const std::vector<CView*> hovered = hoverViews;
    for (size_t i = hovered.size(); i-- > 0 && !event.consumed;) {
        if (std::find(hoverViews.begin(), hoverViews.end(), hovered[i]) == hoverViews.end())
            continue;
        const SharedPointer<CView> view(hovered[i]);
        CPoint where = local;
        // frameToLocal converts `where` in place, giving each view its own local position.
        event.mousePosition = view->frameToLocal(where);
        view->dispatchEvent(event);
    }
    // The caller gets the window position back unchanged.
    event.mousePosition = windowWhere;
}

void CFrame::dispatchMouseUp(MouseUpEvent& event) {
    callMouseObservers(event);
    // When an observer consumes the release, the mouse-down view is dropped without receiving it.
    if (event.consumed) {
        setMouseDownView(nullptr);
        return;
    }
    CView::dispatchEvent(event);
    releaseMouseDownView();
}

void CFrame::dispatchKeyboard(KeyboardEvent& event) {
    // The most recently registered hooks run first. The index is rechecked since hooks may
    // unregister during the call.
    for (size_t i = keyboardHooks.size(); i-- > 0;) {
        if (i >= keyboardHooks.size())
            continue;
        keyboardHooks[i]->onKeyboardEvent(event, this);
        if (event.consumed)
            return;
    }
    if (focusView) {
        const SharedPointer<CView> focus(focusView);
        // The focus view goes first, then its enabled ancestors up to the frame. Bubbling stops
        // once a handler detaches the focus view.
        if (focus->getMouseEnabled()) {
            focus->dispatchEvent(event);
            if (event.consumed)
                return;
        }
        for (CView* parent = focus->getParentView(); parent && parent != this;
             parent = parent->getParentView()) {
            if (!parent->getMouseEnabled())
                continue;
            const SharedPointer<CView> keepAlive(parent);
            parent->dispatchEvent(event);
            if (event.consumed || !focus->isAttached())
                return;
        }
    }
    // An unconsumed Tab press, bare or with Shift, moves focus; Shift moves backward.
    if (event.type == EventType::KeyDown && event.virt == VirtualKey::Tab &&
        (event.modifiers.empty() || event.modifiers.is(ModifierKey::Shift))) {
        advanceNextFocusView(focusView, event.modifiers.is(ModifierKey::Shift));
        event.consumed = true;
    }
}

void CFrame::forEachMouseObserver(const std::function<void(IMouseObserver*)>& call) {
    // A copy, so observers may unregister during the calls; unregistered ones are skipped.
    const std::vector<IMouseObserver*> observers = mouseObservers;
    for (IMouseObserver* observer : observers)
        if (std::find(mouseObservers.begin(), mouseObservers.end(), observer) !=
            mouseObservers.end())
            call(observer);
}

void CFrame::callMouseObservers(MouseEvent& event) {
    if (mouseObservers.empty())
        return;
    const CPoint windowWhere = event.mousePosition;
    // Observers see frame-local coordinates; the window position is restored afterwards.
    event.mousePosition = parentToLocal(windowWhere);
    forEachMouseObserver([&](IMouseObserver* observer) { observer->onMouseEvent(event, this); });
    event.mousePosition = windowWhere;
}

void CFrame::updateHoverViews(const CPoint& where, const Modifiers& modifiers) {
    // Hover does not change while a view holds the mouse.
    if (getMouseDownView())
        return;
    std::vector<CView*> chain;
    CView* leaf = getViewAt(where, GetViewOptions().deep().mouseEnabled().includeViewContainer());
    // Inserting at the front builds the chain outermost first, with the leaf at the back, to match
    // hoverViews.
    for (CView* view = leaf; view && view != this; view = view->getParentView())
        chain.insert(chain.begin(), view);
    if (chain == hoverViews)
        return;
    const std::vector<CView*> old = hoverViews;
    hoverViews = chain;
    const CPoint local = parentToLocal(where);
    const auto contains = [](const std::vector<CView*>& views, CView* view) {
        return std::find(views.begin(), views.end(), view) != views.end();
    };
    // Exits go innermost first, only to views still attached to this frame. Enters go outermost
    // first, only to views an earlier handler has not removed from hoverViews.
    for (size_t i = old.size(); i-- > 0;)
        if (!contains(chain, old[i]) && old[i]->isAttached() && old[i]->getFrame() == this)
            sendHoverEvent(old[i], false, local, modifiers);
    for (CView* view : chain)
        if (!contains(old, view) && contains(hoverViews, view))
            sendHoverEvent(view, true, local, modifiers);
}

void CFrame::sendHoverEvent(CView* view, bool entering, const CPoint& frameWhere,
                            const Modifiers& modifiers) {
    // Holds the view, since its handlers or the observers may remove it from the tree.
    const SharedPointer<CView> keepAlive(view);
    CPoint at = frameWhere;
    view->frameToLocal(at);
    const auto send = [&](auto&& event) {
        event.mousePosition = at;
        event.modifiers = modifiers;
        view->dispatchEvent(event);
    };
    if (entering)
        send(MouseEnterEvent());
    else
        send(MouseExitEvent());
    forEachMouseObserver([&](IMouseObserver* observer) {
        if (entering)
            observer->onMouseEntered(view, this);
        else
            observer->onMouseExited(view, this);
    });
}

namespace {

// Null and duplicate entries are ignored.
template <typename T> void addOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <typename T> void removeAllOf(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Appends, in tree order, the views under `container` that can take the keyboard focus.
void collectFocusableViews(const CViewContainer& container, std::vector<CView*>& views) {
    container.forEachChild([&views](CView* child) {
        // Hidden or mouse-disabled children are skipped together with their whole subtrees.
        if (!child->isVisible() || !child->getMouseEnabled())
            return;
        if (child->wantsFocus())
            views.push_back(child);
        if (auto* inner = dynamic_cast<const CViewContainer*>(child))
            collectFocusableViews(*inner, views);
    });
}

} // namespace

void CFrame::registerMouseObserver(IMouseObserver* observer) {
    addOnce(mouseObservers, observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer) {
    removeAllOf(mouseObservers, observer);
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook) {
    addOnce(keyboardHooks, hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook) {
    removeAllOf(keyboardHooks, hook);
}

void CFrame::enableTooltips(bool state, uint32_t delayMs) {
    tooltips = state;
    tooltipDelayMs = delayMs;
}

// --- Keyboard focus ---

void CFrame::setFocusView(CView* view) {
    // The frame itself, detached views and views of another frame all clear the focus instead.
    if (view && (view == this || !view->isAttached() || view->getFrame() != this))
        view = nullptr;
    if (view == focusView)
        return;
    CView* old = focusView;
    focusView = view;
    // While inactive only the pointer changes; platformOnActivate delivers takeFocus later.
    if (!active)
        return;
    if (old) {
        const SharedPointer<CView> keepAlive(old);
        old->looseFocus();
    }
    // Rechecked because old->looseFocus may itself have moved the focus.
    if (view && focusView == view) {
        const SharedPointer<CView> keepAlive(view);
        view->takeFocus();
    }
}

bool CFrame::advanceNextFocusView(CView* oldFocus, bool reverse) {
    std::vector<CView*> views;
    collectFocusableViews(*this, views);
    if (views.empty())
        return false;
    auto found = std::find(views.begin(), views.end(), oldFocus);
    size_t next;
    // With no current focus in the list, forward starts at the first view and reverse at the last.
    // Example: three views, reverse from index 0 gives (0 + 3 - 1) % 3 = 2.
    if (found == views.end())
        next = reverse ? views.size() - 1 : 0;
    else {
        const size_t index = static_cast<size_t>(found - views.begin());
        next = reverse ? (index + views.size() - 1) % views.size() : (index + 1) % views.size();
    }
    setFocusView(views[next]);
    return true;
}

void CFrame::platformOnActivate(bool state) {
    if (state == active)
        return;
    // On deactivation the focus view loses focus but stays recorded, so it regains focus on
    // activation.
    if (!state) {
        if (focusView) {
            const SharedPointer<CView> keepAlive(focusView);
            focusView->looseFocus();
        }
        active = false;
        return;
    }
    active = true;
    if (focusView) {
        const SharedPointer<CView> keepAlive(focusView);
        focusView->takeFocus();
    } else {
        // With nothing focused, activation gives focus to the first focusable view, if any.
        advanceNextFocusView(nullptr);
    }
}

} // namespace VSTGUI
