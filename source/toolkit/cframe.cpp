#include "toolkit/cframe.h"

#include <cmath>

#include "toolkit/knobmode.h"
#include "toolkit/platform/platformfactory.h"

namespace VSTGUI {

int32_t CFrame::kDefaultKnobMode = kCircularMode;

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
    : CViewContainer(size), editor(editor) {
    parentFrame = this;
}

void CFrame::beforeDelete() {
    removeAll(true);
    platformFrame.reset();
    CViewContainer::beforeDelete();
}

// --- Window ---

bool CFrame::open(void* parent, PlatformType type, IPlatformFrameConfig* config) {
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
    removeAll(true);
    platformFrame.reset();
    forget();
}

// --- Size ---

bool CFrame::getSize(CRect& size) const {
    if (!platformFrame || !platformFrame->getSize(size))
        size = getViewSize();
    return true;
}

bool CFrame::setSize(CCoord width, CCoord height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0)
        return false;
    const CRect oldSize = getViewSize();
    CRect newSize = oldSize;
    newSize.setWidth(width).setHeight(height);
    if (newSize == oldSize)
        return true;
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
    const CPoint unzoomed(getWidth() / oldZoom, getHeight() / oldZoom);

    setAutosizingEnabled(false);
    setTransform(CGraphicsTransform().scale(newZoom, newZoom));
    zoom = newZoom;
    const bool resized = setSize(unzoomed.x * newZoom, unzoomed.y * newZoom);
    if (!resized) {
        setTransform(oldTransform);
        zoom = oldZoom;
    }
    setAutosizingEnabled(oldAutosizing);
    return resized;
}

// --- Editor ---

int32_t CFrame::getKnobMode() const {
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
    if (viewObserver)
        viewObserver->onViewRemoved(this, view);
}

// --- Repaint and idle ---

void CFrame::invalidRect(const CRect& rect) {
    if (!isVisible() || !platformFrame)
        return;
    CRect r = getTransform().transform(rect);
    platformFrame->invalidRect(r.makeIntegral());
}

void CFrame::invalidViewArea() {
    if (isVisible() && platformFrame)
        platformFrame->invalidRect(CRect(CPoint(), getViewSize().getSize()));
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (!context)
        return;
    context->saveGlobalState();
    CRect clip;
    context->getClipRect(clip);
    clip.bound(updateRect);
    clip.bound(CRect(CPoint(), getViewSize().getSize()));
    context->setClipRect(clip);
    if (!clip.isEmpty())
        drawContents(context, clip);
    context->restoreGlobalState();
    setDirty(false);
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& rect) {
    if (!rect.isEmpty())
        drawRect(context, rect);
}

void CFrame::idle() {
    if (!kDirtyCallAlwaysOnMainThread)
        invalidateDirtyViews();
}

// --- Pointer ---

bool CFrame::getCurrentMouseLocation(CPoint& where) const {
    CPoint position;
    if (!platformFrame || !platformFrame->getCurrentMousePosition(position))
        return false;
    where = getTransform().transform(position);
    return true;
}

} // namespace VSTGUI
