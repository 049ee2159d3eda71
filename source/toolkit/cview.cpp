#include "toolkit/cview.h"

#include <cmath>

#include "toolkit/cframe.h"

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
    setDirty(false);
    invalidViewArea();
}

void CView::invalidViewArea() {
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect) {
    if (parentView && isAttached() && hasFlag(kVisible))
        parentView->invalidRect(rect);
}

void CView::setViewSize(const CRect& rect, bool invalid) {
    if (rect == size)
        return;
    if (invalid && kDirtyCallAlwaysOnMainThread && isAttached())
        invalidViewArea();
    if (mouseableArea == size)
        mouseableArea = rect;
    size = rect;
    if (invalid)
        setDirty();
    if (parentView)
        parentView->notify(this, kMsgViewSizeChanged);
}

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

bool CView::hitTest(const CPoint& where) {
    return mouseableArea.pointInside(where);
}

VSTGUIEditorInterface* CView::getEditor() const {
    return parentFrame ? parentFrame->getEditor() : nullptr;
}

bool CView::attached(CView* parent) {
    if (isAttached() || !parent)
        return false;
    parentView = parent;
    parentFrame = parent->getFrame();
    setFlag(kAttached, true);
    if (parentFrame)
        parentFrame->onViewAdded(this);
    return true;
}

bool CView::removed(CView* /*parent*/) {
    if (!isAttached())
        return false;
    if (parentFrame)
        parentFrame->onViewRemoved(this);
    parentView = nullptr;
    parentFrame = nullptr;
    setFlag(kAttached, false);
    return true;
}

} // namespace VSTGUI
