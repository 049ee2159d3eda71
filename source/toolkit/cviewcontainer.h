// A view that owns child views: adds and removes them, attaches them along with itself,
// lays them out when its size changes, routes repaints upwards and finds views at a point.
// Children are painted in list order, so the last child is on top. Children use the
// container's local coordinates: its origin is their (0, 0), mapped through the container's
// transform. Main (user-interface) thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "toolkit/ccolor.h"
#include "toolkit/cdrawcontext.h"
#include "toolkit/cgraphicstransform.h"
#include "toolkit/cview.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {

using ViewList = std::list<SharedPointer<CView>>;

// Which views getViewsAt and getViewAt collect. Chainable: GetViewOptions().deep().
class GetViewOptions {
public:
    enum Flags : uint32_t {
        kNone = 0,
        // Search inside child containers too.
        kDeep = 1 << 0,
        // Skip views that do not take the mouse.
        kMouseEnabled = 1 << 1,
        // List containers themselves (after their descendants).
        kIncludeViewContainer = 1 << 2,
        // Do not skip invisible views.
        kIncludeInvisible = 1 << 3,
    };

    explicit GetViewOptions(uint32_t flags = kNone) : flags(flags) {}

    GetViewOptions& deep(bool state = true) { return set(kDeep, state); }
    GetViewOptions& mouseEnabled(bool state = true) { return set(kMouseEnabled, state); }
    GetViewOptions& includeViewContainer(bool state = true) {
        return set(kIncludeViewContainer, state);
    }
    GetViewOptions& includeInvisible(bool state = true) { return set(kIncludeInvisible, state); }

    bool getDeep() const { return (flags & kDeep) != 0; }
    bool getMouseEnabled() const { return (flags & kMouseEnabled) != 0; }
    bool getIncludeViewContainer() const { return (flags & kIncludeViewContainer) != 0; }
    bool getIncludeInvisible() const { return (flags & kIncludeInvisible) != 0; }

private:
    GetViewOptions& set(uint32_t flag, bool state) {
        flags = state ? (flags | flag) : (flags & ~flag);
        return *this;
    }
    uint32_t flags;
};

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);

    // --- Children ---
    // Appends `view`, or inserts it before `before` (appends when `before` is not a child).
    // The container adopts the caller's reference (and the child list holds one more, so a
    // new view counts 2). Attaches `view` and repaints it when the container is attached.
    // False, adopting nothing, for null, for a view that already has a parent container, for
    // a frame, and for this container or one of its ancestors.
    virtual bool addView(CView* view, CView* before = nullptr);
    // As addView, also setting the mouseable area and the mouse flag first.
    bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
    // Repaints and detaches `view` and takes it out of the list; with `withForget` also drops
    // the adopted reference (which normally deletes it), otherwise the caller owns that
    // reference. False when `view` is not a child.
    virtual bool removeView(CView* view, bool withForget = true);
    // Removes every child, first to last, without repainting.
    virtual bool removeAll(bool withForget = true);
    // True when `view` is a child (or, with `deep`, any descendant).
    bool isChild(const CView* view, bool deep = false) const;
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    bool hasChildren() const { return !children.empty(); }
    // The child at `index` in paint order, or null.
    CView* getView(uint32_t index) const;
    // Calls `function` with each child in paint order, keeping it alive during the call.
    // Allocates nothing; children added or removed by `function` may be skipped or visited.
    template <typename Function> void forEachChild(Function&& function) const {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const SharedPointer<CView> child = children[i];
            function(child.get());
        }
    }

    // --- Layout ---
    // When enabled (default), a size change moves and stretches the children by their
    // autosize flags.
    void setAutosizingEnabled(bool state) { autosizing = state; }
    bool getAutosizingEnabled() const { return autosizing; }
    // Maps local coordinates to the container's coordinates (before its origin offset).
    void setTransform(const CGraphicsTransform& t);
    const CGraphicsTransform& getTransform() const { return transform; }
    // Stores the rectangle, autosizes the children (when enabled) and then always tells each
    // child through parentSizeChanged(). Nothing happens when the rectangle is unchanged.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    // Calls parentSizeChanged() on every direct child.
    void parentSizeChanged() override;

    // --- Finding views ---
    // Collects the views under `where` (the container's parent coordinates), topmost first
    // and descendants before their container, tested against their mouseable areas. True
    // when anything was added.
    bool getViewsAt(const CPoint& where, ViewList& views,
                    const GetViewOptions& options = GetViewOptions().deep()) const;
    // The first view getViewsAt would list, or null.
    CView* getViewAt(const CPoint& where, const GetViewOptions& options = GetViewOptions()) const;

    // --- Drawing ---
    // Paints the part `updateRect` (parent coordinates): the background, then each visible
    // child overlapping it, in list order, clipped to the child and to `updateRect`, with the
    // child's alpha applied; then clears the dirty state. The context's state is as before
    // afterwards.
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void draw(CDrawContext* context) override { drawRect(context, getViewSize()); }
    // When a visible child with full alpha covers the part of `rect` it lies under.
    bool coversOpaquely(CDrawContext& context, const CRect& rect) const override;
    // The colour painted behind the children (default opaque black): painted when the
    // container is not transparent, or when it is and the colour is not opaque.
    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }
    void setBackgroundColorDrawStyle(CDrawStyle style);
    CDrawStyle getBackgroundColorDrawStyle() const { return backgroundColorDrawStyle; }
    // Local coordinates of a point given in the container's parent coordinates, and back.
    CPoint parentToLocal(const CPoint& where) const;
    CPoint localToParent(const CPoint& where) const;

    // --- Events ---
    // Mouse down: the container's own older handler first; then the children under the point,
    // topmost first. A child that consumes the down captures the following moves and the up
    // (unless it asked for no follow-up events) and, when it is a control that wants focus,
    // becomes the focus view. An opaque child that does not consume the down stops the search;
    // a transparent one lets it fall through. With a modifier held, a control's listener is
    // offered the click first (controlModifierClicked).
    void onMouseDownEvent(MouseDownEvent& event) override;
    // Moves and the up go to the capturing child only (the container's own older handlers
    // when nothing is captured); the up ends the capture.
    void onMouseMoveEvent(MouseMoveEvent& event) override;
    void onMouseUpEvent(MouseUpEvent& event) override;
    // Cancels and ends the capture.
    void onMouseCancelEvent(MouseCancelEvent& event) override;
    // The wheel goes to the topmost visible, mouse-enabled child under the point; it falls
    // through only transparent children that do not consume it.
    void onMouseWheelEvent(MouseWheelEvent& event) override;
    // The child capturing the mouse, or null.
    CView* getMouseDownView() const { return mouseDownView; }
    // Makes `view` the capture. A replaced capture gets a cancel event and, when it does not
    // take that, an up event outside its area.
    void setMouseDownView(CView* view);

    // --- Repaint ---
    // Maps `rect` (local coordinates) to the parent, clips it to the container and passes it
    // on when visible and non-empty.
    void invalidRect(const CRect& rect) override;
    // The container's own flag, or any visible dirty child inside it.
    bool isDirty() const override;
    // Turns dirty marks into invalidations: the whole container when it is dirty itself,
    // otherwise each dirty child (recursively).
    virtual void invalidateDirtyViews();

    // --- Tree ---
    // Attaches the container, then its children (parent first).
    bool attached(CView* parent) override;
    // Detaches the children (last descendants first), then the container.
    bool removed(CView* parent) override;

protected:
    ~CViewContainer() override = default;
    void beforeDelete() override;
    void invalidViewArea() override;
    // Forgets the capture without telling the capturing view.
    void releaseMouseDownView() { mouseDownView = nullptr; }
    // The container's area in local coordinates.
    CRect getLocalBounds() const;
    // Paints the background into `rect` (the container's own coordinates, before its
    // transform).
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    // Paints background and children into `clip` (the container's own coordinates, before
    // its transform), which the context is already clipped to. What the topmost child that
    // covers all of the clip opaquely (coversOpaquely) lies over is left out.
    void drawContents(CDrawContext* context, const CRect& clip);

private:
    // Appends the matches to `views`, or, when `views` is null, stops at the first match.
    // Returns the first match, or null.
    CView* collectViewsAt(const CPoint& where, ViewList* views,
                          const GetViewOptions& options) const;
    bool canAdopt(CView* view) const;
    // The index of the topmost child covering `localClip` (children's coordinates, the
    // context set up for them) opaquely; the number of children when none does.
    std::size_t coveringChild(CDrawContext& context, const CRect& localClip) const;
    void autosizeChildren(const CRect& oldSize, const CRect& newSize);
    void detachChild(const SharedPointer<CView>& child, bool withForget);

    std::vector<SharedPointer<CView>> children;
    CView* mouseDownView = nullptr;
    CGraphicsTransform transform;
    CColor backgroundColor{kBlackCColor};
    CDrawStyle backgroundColorDrawStyle = kDrawFilledAndStroked;
    bool autosizing = true;
};

} // namespace VSTGUI
