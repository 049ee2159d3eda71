/*
 * Implements a view that keeps an ordered list of child views, each held through a SharedPointer,
 * and passes layout, painting, hit tests, mouse events and repaint requests on to them. The list
 * order is paint order, so hit tests and mouse dispatch walk it backwards and the topmost child
 * answers first. Points going down are converted by subtracting the container's origin and then
 * applying the inverse transform. Repaints going up use the forward transform plus the origin. A
 * child that consumes a mouse down is held in mouseDownView and gets the moves, ups and cancels
 * until an up or cancel clears it. Loops that call into children copy each SharedPointer first, so
 * a child removed during its own callback stays alive until the call returns.
 */
#include "toolkit/cviewcontainer.h"

#include <algorithm>

#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"

namespace VSTGUI {
namespace {

// Whether every point of `inner` lies in `outer`.
bool holds(const CRect& outer, const CRect& inner) {
    // Edges count as inside, so equal rectangles hold each other.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

void CViewContainer::beforeDelete() {
    // Children are detached and released while the container is still whole, before the base class
    // tears itself down.
    removeAll(true);
    CView::beforeDelete();
}

// --- Children ---

bool CViewContainer::canAdopt(CView* view) const {
    // A set kSubview flag (set by addView, cleared by detachChild) means the view already has a
    // parent container.
    if (!view || view == this || view->isSubview())
        return false;
    // A frame is the root of its own tree.
    if (dynamic_cast<CFrame*>(view))
        return false;
    // Adopting an ancestor would make a cycle.
    auto* container = dynamic_cast<CViewContainer*>(view);
    // A deep search of `view`'s subtree for this container finds the case where `view` is an
    // ancestor. Plain views have no subtree, so they pass.
    return !container || !container->isChild(this, true);
}

bool CViewContainer::addView(CView* view, CView* before) {
    if (!canAdopt(view))
        return false;
    // When `before` is not a child, find_if yields end(), so the view is appended exactly as with
    // a null `before`.
    auto position = std::find_if(children.begin(), children.end(),
                                 [before](const auto& child) { return child.get() == before; });
    if (!before)
        position = children.end();
    children.insert(position, SharedPointer<CView>(view));
    view->setFlag(kSubview, true);
    if (isAttached()) {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled) {
    // Checked before touching the view, so a rejected view keeps its mouseable area and mouse
    // flag.
    if (!canAdopt(view))
        return false;
    view->setMouseableArea(mouseableArea);
    view->setMouseEnabled(mouseEnabled);
    return addView(view);
}

void CViewContainer::detachChild(const SharedPointer<CView>& child, bool withForget) {
    // Clearing the capture first keeps mouseDownView from pointing at a view that is no longer in
    // the list.
    if (mouseDownView == child.get())
        mouseDownView = nullptr;
    if (child->isAttached())
        child->removed(this);
    child->setFlag(kSubview, false);
    if (withForget)
        child->forget();
    // Callers pass a copy of the list element, so `child` stays valid after the element is erased
    // here.
    auto position = std::find(children.begin(), children.end(), child);
    if (position != children.end())
        children.erase(position);
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    auto position = std::find_if(children.begin(), children.end(),
                                 [view](const auto& child) { return child.get() == view; });
    if (!view || position == children.end())
        return false;
    // Copied because detachChild erases the element that *position refers to; passing *position
    // itself would leave a dangling reference.
    const SharedPointer<CView> keepAlive = *position;
    // Repaints the child's area while it is still in the tree and attached.
    view->invalid();
    detachChild(keepAlive, withForget);
    return true;
}

bool CViewContainer::removeAll(bool withForget) {
    // Each pass erases the current front, so the loop ends once the list is empty. Unlike
    // removeView, this requests no repaint.
    while (!children.empty()) {
        const SharedPointer<CView> keepAlive = children.front();
        detachChild(keepAlive, withForget);
    }
    return true;
}

bool CViewContainer::isChild(const CView* view, bool deep) const {
    for (const auto& child : children) {
        if (child.get() == view)
            return true;
        if (deep) {
            // Depth-first: each child container is searched fully before the next sibling is
            // checked.
            auto* container = dynamic_cast<const CViewContainer*>(child.get());
            if (container && container->isChild(view, true))
                return true;
        }
    }
    return false;
}

CView* CViewContainer::getView(uint32_t index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

// --- Layout ---

void CViewContainer::setTransform(const CGraphicsTransform& t) {
    // Only stores the transform. Nothing is invalidated or re-laid-out here.
    transform = t;
}

void CViewContainer::setViewSize(const CRect& rect, bool invalid) {
    // Also keeps an unchanged size from notifying the children.
    if (rect == getViewSize())
        return;
    // Captured before the base call replaces the size, because autosizing needs the difference.
    const CRect oldSize = getViewSize();
    CView::setViewSize(rect, invalid);
    if (autosizing)
        autosizeChildren(oldSize, rect);
    parentSizeChanged();
}

void CViewContainer::autosizeChildren(const CRect& oldSize, const CRect& newSize) {
    // The size change is mapped into the children's coordinates. For example, with a 2x scale a
    // 40-unit growth becomes 20 local units.
    const CPoint delta = transform.inverse().transformDelta(
        {newSize.getWidth() - oldSize.getWidth(), newSize.getHeight() - oldSize.getHeight()});
    // Band counts are taken from the same flags that pick the band branch, so a zero count is
    // never divided by.
    const auto countFlag = [this](int32_t flag) {
        return std::count_if(children.begin(), children.end(), [flag](const auto& child) {
            return (child->getAutosizeFlags() & flag) != 0;
        });
    };
    const auto columns = static_cast<CCoord>(countFlag(kAutosizeColumn));
    const auto rows = static_cast<CCoord>(countFlag(kAutosizeRow));
    CCoord column = 0;
    CCoord row = 0;
    // One axis: a shared band of `count` equal parts, or anchored edges.
    const auto follow = [](int32_t flags, int32_t band, int32_t nearEdge, int32_t farEdge,
                           CCoord& near, CCoord& far, CCoord d, CCoord& index, CCoord count) {
        // Band children split the growth equally in list order. With d = 30 and three column
        // children, their edges move by (0,10), (10,20) and (20,30), so each widens by 10 and
        // shifts by the growth of those before it.
        if (flags & band) {
            near += index * d / count;
            far += (index + 1) * d / count;
            ++index;
        } else if (flags & farEdge) {
            far += d;
            if (!(flags & nearEdge))
                near += d;
        }
    };
    forEachChild([&](CView* child) {
        const int32_t flags = child->getAutosizeFlags();
        CRect r = child->getViewSize();
        follow(flags, kAutosizeColumn, kAutosizeLeft, kAutosizeRight, r.left, r.right, delta.x,
               column, columns);
        follow(flags, kAutosizeRow, kAutosizeTop, kAutosizeBottom, r.top, r.bottom, delta.y, row,
               rows);
        // Only children whose rectangle changed are resized. Their mouseable area is reset to the
        // new rectangle.
        if (r != child->getViewSize()) {
            child->setViewSize(r);
            child->setMouseableArea(r);
        }
    });
}

void CViewContainer::parentSizeChanged() {
    forEachChild([](CView* child) { child->parentSizeChanged(); });
}

// --- Drawing ---

void CViewContainer::setBackgroundColor(const CColor& color) {
    // Repeating the current colour does not mark the view dirty.
    if (color == backgroundColor)
        return;
    backgroundColor = color;
    setDirty(true);
}

void CViewContainer::setBackgroundColorDrawStyle(CDrawStyle style) {
    if (style == backgroundColorDrawStyle)
        return;
    backgroundColorDrawStyle = style;
    setDirty(true);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect) {
    // A transparent container with a fully opaque colour paints nothing here.
    if (getTransparency() && backgroundColor.alpha == 255)
        return;
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFillColor(backgroundColor);
    context->setFrameColor(backgroundColor);
    CRect area = rect;
    // The rectangle is grown by one unit on every side before being filled and stroked with the
    // chosen style.
    context->drawRect(area.extend(1, 1), backgroundColorDrawStyle);
}

void CViewContainer::drawContents(CDrawContext* context, const CRect& clip) {
    // The clip is converted into the children's coordinates once and reused for both the covering
    // test and the per-child clipping.
    const CRect localClip = transform.inverse().transform(clip);
    std::size_t first = 0;
    {
        // The transform applies only inside this block, while the covering test runs.
        CDrawContext::Transform zoom(*context, transform);
        first = coveringChild(*context, localClip);
    }
    // With no covering child, drawing starts at index 0 after the background. Otherwise the
    // background and every child below the covering one are skipped, so with three children and
    // child 2 covering, only child 2 is drawn.
    if (first == children.size()) {
        first = 0;
        context->saveGlobalState();
        drawBackgroundRect(context, clip);
        context->restoreGlobalState();
    }

    CDrawContext::Transform zoom(*context, transform);
    for (std::size_t i = first; i < children.size(); ++i) {
        // Copied so that a child removed from the list while drawing is not freed during its own
        // drawRect.
        const SharedPointer<CView> child = children[i];
        if (!child->isVisible())
            continue;
        // Normalized so a rectangle given with swapped edges still gives a valid clip.
        CRect childClip = child->getViewSize();
        childClip.normalize();
        if (!childClip.rectOverlap(localClip))
            continue;
        childClip.bound(localClip);
        context->saveGlobalState();
        context->setClipRect(childClip);
        // The child's alpha multiplies the inherited global alpha, so nesting containers compounds
        // transparency.
        context->setGlobalAlpha(context->getGlobalAlpha() * child->getAlphaValue());
        child->drawRect(context, childClip);
        context->restoreGlobalState();
    }
}

std::size_t CViewContainer::coveringChild(CDrawContext& context, const CRect& localClip) const {
    // Under partial global alpha nothing counts as opaque, and an empty clip needs no covering, so
    // both report no cover.
    if (context.getGlobalAlpha() != 1.f || localClip.isEmpty())
        return children.size();
    // Searched top-down, so the topmost qualifying child wins. Its rectangle must hold the whole
    // clip, and it must itself report opaque cover.
    for (std::size_t i = children.size(); i-- > 0;) {
        const CView* child = children[i].get();
        CRect size = child->getViewSize();
        size.normalize();
        if (child->isVisible() && child->getAlphaValue() == 1.f && holds(size, localClip) &&
            child->coversOpaquely(context, localClip))
            return i;
    }
    return children.size();
}

bool CViewContainer::coversOpaquely(CDrawContext& context, const CRect& rect) const {
    if (!isVisible() || getAlphaValue() != 1.f)
        return false;
    // The same origin offset and transform as drawRect are pushed, so nested children are tested
    // in the context state they would be drawn with.
    const CPoint origin = getViewSize().getTopLeft();
    CDrawContext::Transform offset(context, CGraphicsTransform().translate(origin));
    CDrawContext::Transform zoom(context, transform);
    CRect local = rect;
    local.offset(-origin.x, -origin.y);
    // The container's own background is never counted. Only a covering child makes this true.
    return coveringChild(context, transform.inverse().transform(local)) != children.size();
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (!context)
        return;
    context->saveGlobalState();
    CRect clip;
    context->getClipRect(clip);
    // The clip becomes the current clip ∩ updateRect ∩ the view's rectangle. For example, with
    // view (100,50)-(300,150) and update (0,0)-(200,100), the clip is (100,50)-(200,100) and
    // becomes (0,0)-(100,50) after the offset below.
    clip.bound(updateRect);
    clip.bound(getViewSize());
    const CPoint origin = getViewSize().getTopLeft();
    clip.offset(-origin.x, -origin.y);
    {
        CDrawContext::Transform offset(*context, CGraphicsTransform().translate(origin));
        context->setClipRect(clip);
        if (!clip.isEmpty())
            drawContents(context, clip);
    }
    context->restoreGlobalState();
    // Cleared even when the clip was empty and nothing was drawn.
    setDirty(false);
}

// --- Finding views ---

CPoint CViewContainer::parentToLocal(const CPoint& where) const {
    // With an identity transform and origin (100,50), the point (130,70) maps to (30,20).
    // localToParent applies the same steps in reverse order.
    return transform.inverse().transform(where - getViewSize().getTopLeft());
}

CPoint CViewContainer::localToParent(const CPoint& where) const {
    return transform.transform(where) + getViewSize().getTopLeft();
}

CRect CViewContainer::getLocalBounds() const {
    return transform.inverse().transform(CRect(CPoint(), getViewSize().getSize()));
}

CView* CViewContainer::collectViewsAt(const CPoint& where, ViewList* views,
                                      const GetViewOptions& options) const {
    // Nested containers receive `local` as their parent coordinates and convert it again
    // themselves.
    const CPoint local = parentToLocal(where);
    CView* first = nullptr;
    const auto found = [&](const SharedPointer<CView>& view) {
        if (!first)
            first = view.get();
        if (views)
            views->push_back(view);
    };
    // When collecting, the loop runs through every child. In single-view mode it stops at the
    // first match.
    for (auto it = children.rbegin(); it != children.rend() && (views || !first); ++it) {
        CView* child = it->get();
        if (!options.getIncludeInvisible() && !child->isVisible())
            continue;
        if (options.getMouseEnabled() && !child->getMouseEnabled())
            continue;
        if (!child->getMouseableArea().pointInside(local))
            continue;
        if (auto* container = dynamic_cast<CViewContainer*>(child)) {
            if (options.getDeep()) {
                // A match inside a child container wins over the container itself, which is listed
                // after its descendants only with kIncludeViewContainer.
                if (CView* inner = container->collectViewsAt(local, views, options); !first)
                    first = inner;
                if (first && !views)
                    break;
            }
            // Without kIncludeViewContainer, a container under the point is never a match itself,
            // even in a shallow search.
            if (!options.getIncludeViewContainer())
                continue;
        }
        found(*it);
    }
    return first;
}

bool CViewContainer::getViewsAt(const CPoint& where, ViewList& views,
                                const GetViewOptions& options) const {
    // The result reflects only matches from this call, not entries `views` already held.
    return collectViewsAt(where, &views, options) != nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where, const GetViewOptions& options) const {
    return collectViewsAt(where, nullptr, options);
}

// --- Events ---

namespace {

// Moves an event's position into a child's coordinates for the length of one scope.
class LocalPosition {
public:
    LocalPosition(MousePositionEvent& event, const CPoint& local)
        : event(event), saved(event.mousePosition) {
        event.mousePosition = local;
    }
    // Restores the caller's position on every exit path, including early returns inside the
    // dispatch loops.
    ~LocalPosition() { event.mousePosition = saved; }
    LocalPosition(const LocalPosition&) = delete;
    LocalPosition& operator=(const LocalPosition&) = delete;

private:
    MousePositionEvent& event;
    CPoint saved;
};

// Offers a click with a modifier held to the listener of a control; true when it took it.
bool listenerTookModifierClick(CView* view, const MouseDownEvent& event) {
    // Only clicks with a modifier held are offered, and only to a control that has a listener. A
    // nonzero answer counts as taken.
    if (event.modifiers.empty())
        return false;
    auto* control = dynamic_cast<CControl*>(view);
    if (!control || !control->getListener())
        return false;
    return control->getListener()->controlModifierClicked(control,
                                                          buttonStateFromMouseEvent(event)) != 0;
}

} // namespace

void CViewContainer::onMouseDownEvent(MouseDownEvent& event) {
    // The inherited handler runs first and can claim the click before any child sees it.
    CView::onMouseDownEvent(event);
    if (event.consumed)
        return;
    const CPoint local = parentToLocal(event.mousePosition);
    for (size_t i = children.size(); i-- > 0;) {
        // A child's handler may have removed children. Indexes past the shrunken list are skipped
        // instead of read.
        if (i >= children.size())
            continue;
        const SharedPointer<CView> child = children[i];
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, event))
            continue;
        // The event carries child coordinates for the listener offer and the dispatch, and is
        // restored when the iteration ends.
        const LocalPosition position(event, local);
        if (listenerTookModifierClick(child.get(), event)) {
            event.consumed = true;
            return;
        }
        CFrame* frame = getFrame();
        // Taken before dispatch so focus is moved only when the child's own handler did not
        // already change it.
        CView* focusBefore = frame ? frame->getFocusView() : nullptr;
        child->dispatchEvent(event);
        if (event.consumed) {
            // A child that left the tree while handling the click takes nothing more.
            if (!isChild(child.get()))
                return;
            if (frame && child->wantsFocus() && dynamic_cast<CControl*>(child.get()) &&
                frame->getFocusView() == focusBefore)
                frame->setFocusView(child.get());
            if (!event.ignoreFollowUpMoveAndUpEvents())
                setMouseDownView(child.get());
            return;
        }
        // An opaque child under the point ends the search even when it ignored the click.
        if (!child->getTransparency())
            return;
    }
}

void CViewContainer::onMouseMoveEvent(MouseMoveEvent& event) {
    if (!mouseDownView) {
        CView::onMouseMoveEvent(event);
        return;
    }
    // Held in a SharedPointer so the captured child outlives a handler that removes it or changes
    // the capture.
    const SharedPointer<CView> target(mouseDownView);
    const LocalPosition position(event, parentToLocal(event.mousePosition));
    target->dispatchEvent(event);
}

void CViewContainer::onMouseUpEvent(MouseUpEvent& event) {
    if (!mouseDownView) {
        CView::onMouseUpEvent(event);
        return;
    }
    const SharedPointer<CView> target(mouseDownView);
    {
        const LocalPosition position(event, parentToLocal(event.mousePosition));
        target->dispatchEvent(event);
    }
    // Cleared only when the handler did not install a different capture meanwhile.
    if (mouseDownView == target.get())
        mouseDownView = nullptr;
}

void CViewContainer::onMouseCancelEvent(MouseCancelEvent& event) {
    if (!mouseDownView) {
        CView::onMouseCancelEvent(event);
        return;
    }
    const SharedPointer<CView> target(mouseDownView);
    // Cleared before dispatch, so the handler already sees no capture.
    mouseDownView = nullptr;
    target->dispatchEvent(event);
}

void CViewContainer::setMouseDownView(CView* view) {
    if (view == mouseDownView)
        return;
    const SharedPointer<CView> old(mouseDownView);
    // The new capture is stored before the old one is notified, so its handlers see it is no
    // longer capturing.
    mouseDownView = view;
    if (!old)
        return;
    MouseCancelEvent cancel;
    old->dispatchEvent(cancel);
    if (cancel.consumed)
        return;
    // The up is placed 10 units left of and above the old view's top-left corner, outside its
    // rectangle.
    MouseUpEvent up(old->getViewSize().getTopLeft() - CPoint(10, 10), {});
    old->dispatchEvent(up);
}

void CViewContainer::onMouseWheelEvent(MouseWheelEvent& event) {
    const CPoint local = parentToLocal(event.mousePosition);
    // Unlike mouse down, there is no inherited handler first, and the test uses the mouseable area
    // rather than hitTest.
    for (size_t i = children.size(); i-- > 0;) {
        if (i >= children.size())
            continue;
        const SharedPointer<CView> child = children[i];
        if (!child->isVisible() || !child->getMouseEnabled() ||
            !child->getMouseableArea().pointInside(local))
            continue;
        {
            const LocalPosition position(event, local);
            child->dispatchEvent(event);
        }
        if (event.consumed || !child->getTransparency())
            return;
    }
}

// --- Repaint ---

void CViewContainer::invalidRect(const CRect& rect) {
    if (!isVisible())
        return;
    // With an identity transform and origin (100,50), a rect of (0,0)-(250,40) in a view spanning
    // (100,50)-(300,150) becomes (100,50)-(350,90), bounded to (100,50)-(300,90).
    CRect r = transform.transform(rect);
    r.offset(getViewSize().getTopLeft());
    r.bound(getViewSize());
    if (!r.isEmpty())
        CView::invalidRect(r);
}

void CViewContainer::invalidViewArea() {
    // The view's rectangle is already in parent coordinates, so the base call bypasses this
    // class's local-to-parent mapping.
    CView::invalidRect(getViewSize());
}

bool CViewContainer::isDirty() const {
    if (CView::isDirty())
        return true;
    const CRect bounds = getLocalBounds();
    // Dirty children lying wholly outside the container's local bounds do not make it dirty.
    return std::any_of(children.begin(), children.end(), [&bounds](const auto& child) {
        return child->isVisible() && child->isDirty() && child->getViewSize().rectOverlap(bounds);
    });
}

void CViewContainer::invalidateDirtyViews() {
    if (!isVisible())
        return;
    // A dirty container invalidates its whole rectangle, which already covers its children, so it
    // does not descend.
    if (CView::isDirty()) {
        if (CView* parent = getParentView())
            parent->invalidRect(getViewSize());
        return;
    }
    forEachChild([](CView* child) {
        if (!child->isVisible())
            return;
        if (auto* container = dynamic_cast<CViewContainer*>(child))
            container->invalidateDirtyViews();
        else if (child->isDirty())
            child->invalid();
    });
}

// --- Tree ---

bool CViewContainer::attached(CView* parent) {
    // If the base attach fails, no child is attached.
    if (!CView::attached(parent))
        return false;
    for (size_t i = 0; i < children.size(); ++i) {
        const SharedPointer<CView> child = children[i];
        child->attached(this);
    }
    return true;
}

bool CViewContainer::removed(CView* parent) {
    // A container that is not attached reports false and leaves its children untouched.
    if (!isAttached())
        return false;
    for (size_t i = 0; i < children.size(); ++i) {
        const SharedPointer<CView> child = children[i];
        child->removed(this);
    }
    // Children are removed before the container's own base removal, the reverse of attached().
    return CView::removed(parent);
}

} // namespace VSTGUI
