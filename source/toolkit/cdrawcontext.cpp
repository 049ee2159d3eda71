/*
 * Checks drawing arguments and turns context coordinates into device pixels before handing work to
 * a backend's virtual primitives. It rejects non-finite values, null or empty paths, zero-width
 * strokes and empty clips. The device transform is the current transform followed by the scale
 * factor. A State holds colours, line settings, font and clip; savedStates stacks copies of it,
 * and a separate transform stack never drops its bottom entry. In integral mode, lines and
 * rectangles are snapped to device pixels before they become paths. The layer and kept-pixel hooks
 * do nothing here, so callers draw directly.
 */
#include "toolkit/cdrawcontext.h"

#include "toolkit/platform/offscreen_context.h"
#include "toolkit/platform/text_engine.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// No dash lengths, so isDashed is false and lines are solid.
const CLineStyle kLineSolid;
const CLineStyle kLineOnOffDash(CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0., {1., 1.});

bool CLineStyle::isDashed() const {
    // One bad length rejects the whole pattern. {1, 0} is dashed, while {0, 0}, {2, -1} and any
    // pattern with a NaN phase are solid.
    if (dashLengths.empty())
        return false;
    bool anyLength = false;
    for (CCoord length : dashLengths) {
        if (!std::isfinite(length) || length < 0)
            return false;
        anyLength = anyLength || length > 0;
    }
    return anyLength && std::isfinite(dashPhase);
}

namespace {

bool isFinite(const CPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool isFinite(const CGraphicsTransform& t) {
    return std::isfinite(t.m11) && std::isfinite(t.m12) && std::isfinite(t.m21) &&
           std::isfinite(t.m22) && std::isfinite(t.dx) && std::isfinite(t.dy);
}

// A rectangle is held by its two corners, so checking those covers all four edges.
bool isFinite(const CRect& r) {
    return isFinite(r.getTopLeft()) && isFinite(r.getBottomRight());
}

// Every point of the path is finite.
bool isFinite(const CGraphicsPath& path) {
    // Every point of every element must be finite; one NaN anywhere rejects the whole path.
    for (const CGraphicsPath::Element& e : path.getElements()) {
        for (const CPoint& p : e.points) {
            if (!isFinite(p))
                return false;
        }
    }
    return true;
}

} // namespace

CDrawContext::CDrawContext(const CRect& surface, double scale)
    : surfaceRect(surface), scaleFactor(scale > 0 && std::isfinite(scale) ? scale : 1.0) {
    state.clipRect = surfaceRect;
    // The default-constructed bottom entry means back() in getCurrentTransform always has an
    // element, since popTransform never removes it.
    transforms.emplace_back();
}

// --- State ---

void CDrawContext::setDrawMode(CDrawMode mode) {
    // The integral flag is stripped before the check. kAntiAliasing | kNonIntegralMode is
    // accepted; a base value of 2 leaves the mode unchanged.
    const uint32_t base = mode.modeIgnoringIntegralMode();
    if (base != kAliasing && base != kAntiAliasing)
        return;
    state.drawMode = mode;
}

void CDrawContext::setLineWidth(CCoord width) {
    // A width of 0 is kept, and drawGraphicsPath then skips strokes.
    if (std::isfinite(width) && width >= 0)
        state.lineWidth = width;
}

void CDrawContext::setGlobalAlpha(float alpha) {
    // For example, 1.5 becomes 1 and -0.2 becomes 0.
    if (!std::isnan(alpha))
        state.globalAlpha = std::clamp(alpha, 0.f, 1.f);
}

void CDrawContext::setClipRect(const CRect& rect) {
    if (!isFinite(rect))
        return;
    // Only the corners are mapped. normalize() reorders them when the transform flips an axis, and
    // the result is stored in surface coordinates.
    CRect clip = getCurrentTransform().transform(rect);
    clip.normalize();
    state.clipRect = clip.bound(surfaceRect);
}

CRect& CDrawContext::getClipRect(CRect& rect) const {
    // The clip is stored after the transform in force when it was set, so pushing a different
    // transform later changes what this returns.
    rect = getCurrentTransform().inverse().transform(state.clipRect);
    return rect.normalize();
}

void CDrawContext::resetClipRect() {
    state.clipRect = surfaceRect;
}

void CDrawContext::saveGlobalState() {
    // The saved copy includes the font reference, so a restored font stays alive while it is on
    // the stack.
    savedStates.push_back(state);
}

void CDrawContext::restoreGlobalState() {
    // A restore with nothing saved is ignored.
    if (savedStates.empty())
        return;
    state = std::move(savedStates.back());
    savedStates.pop_back();
}

// --- Transforms ---

void CDrawContext::pushTransform(const CGraphicsTransform& transformation) {
    // Current times new, so the new transformation applies to points before everything pushed
    // earlier.
    transforms.push_back(getCurrentTransform() * transformation);
}

void CDrawContext::popTransform() {
    // The bottom entry stays, keeping the stack non-empty.
    if (transforms.size() > 1)
        transforms.pop_back();
}

CDrawContext::Transform::Transform(CDrawContext& context, const CGraphicsTransform& t)
    : context(context), pushed(!t.isInvariant()) {
    if (pushed)
        context.pushTransform(t);
}

CDrawContext::Transform::~Transform() {
    if (pushed)
        context.popTransform();
}

// --- Helpers for backends ---

CGraphicsTransform CDrawContext::getDeviceTransform(const CGraphicsTransform* extra) const {
    // The scale applies last. With scale 2 and a translation by (10, 0), point (1, 1) becomes (11,
    // 1), then (22, 2).
    CGraphicsTransform t =
        CGraphicsTransform(scaleFactor, 0, 0, scaleFactor, 0, 0) * getCurrentTransform();
    if (extra)
        t = t * *extra;
    return t;
}

CRect CDrawContext::getDeviceClipRect() const {
    return toDeviceClip(state.clipRect);
}

CRect CDrawContext::deviceClipFor(const CRect& rect) const {
    // A non-finite rectangle falls back to the current clip, just as setClipRect would leave it
    // unchanged.
    if (!isFinite(rect))
        return getDeviceClipRect();
    CRect clip = getCurrentTransform().transform(rect);
    clip.normalize();
    return toDeviceClip(clip.bound(surfaceRect));
}

CRect CDrawContext::toDeviceClip(const CRect& surfaceClip) const {
    CRect clip = surfaceClip;
    // Each edge is rounded separately: at scale 1.5 a left edge of 3.3 becomes 4.95, then 5.
    clip.left = std::round(clip.left * scaleFactor);
    clip.top = std::round(clip.top * scaleFactor);
    clip.right = std::round(clip.right * scaleFactor);
    clip.bottom = std::round(clip.bottom * scaleFactor);
    return clip;
}

CColor CDrawContext::deviceColor(const CColor& color) const {
    CColor result = color;
    // Alpha 200 at global alpha 0.5 gives 100; alpha 255 at 0.5 gives 127.5, which lround makes
    // 128.
    result.alpha = static_cast<uint8_t>(std::lround(color.alpha * state.globalAlpha));
    return result;
}

bool CDrawContext::canDraw() const {
    // Drawing calls do nothing when the clip has no device pixels or the transform holds a
    // non-finite coefficient.
    return !getDeviceClipRect().isEmpty() && isFinite(getDeviceTransform());
}

// --- Drawing ---

CGraphicsPath* CDrawContext::createGraphicsPath() {
    return new CGraphicsPath();
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode,
                                    CGraphicsTransform* transformation) {
    // Modes above kPathStroked are unknown values and are dropped.
    if (!path || path->isEmpty() || mode > kPathStroked || !canDraw() || !isFinite(*path))
        return;
    if (transformation && !isFinite(*transformation))
        return;
    if (mode == kPathStroked && state.lineWidth == 0)
        return;
    // `transformation` applies before the current transform, so it also scales the stroke width.
    platformDrawPath(*path, mode, getDeviceTransform(transformation));
}

void CDrawContext::fillLinearGradient(CGraphicsPath* path, const CGradient& gradient,
                                      const CPoint& startPoint, const CPoint& endPoint,
                                      bool evenOdd, CGraphicsTransform* transformation) {
    if (!path || path->isEmpty() || gradient.getColorStops().empty() || !canDraw() ||
        !isFinite(*path) || !isFinite(startPoint) || !isFinite(endPoint))
        return;
    if (transformation && !isFinite(*transformation))
        return;
    // The gradient's ends are mapped without `transformation`, so transforming the path does not
    // move the gradient.
    const CGraphicsTransform toDevice = getDeviceTransform();
    GradientGeometry geometry{false, toDevice.transform(startPoint), toDevice.transform(endPoint),
                              0};
    platformFillGradient(*path, gradient, geometry, evenOdd, getDeviceTransform(transformation));
}

void CDrawContext::fillRadialGradient(CGraphicsPath* path, const CGradient& gradient,
                                      const CPoint& center, CCoord radius,
                                      const CPoint& originOffset, bool evenOdd,
                                      CGraphicsTransform* transformation) {
    if (!path || path->isEmpty() || gradient.getColorStops().empty() || !canDraw() ||
        !isFinite(*path) || !isFinite(center) || !isFinite(originOffset) ||
        !std::isfinite(radius) || radius < 0)
        return;
    if (transformation && !isFinite(*transformation))
        return;
    // platformDrawPath fills with state.fillColor, so the last stop is swapped in for this one
    // call and the caller's colour is restored afterwards.
    if (radius == 0) {
        // No circle to lay the stops on: everything is beyond the last stop.
        const CColor fill = state.fillColor;
        state.fillColor = gradient.getColorStops().rbegin()->second;
        platformDrawPath(*path, evenOdd ? kPathFilledEvenOdd : kPathFilled,
                         getDeviceTransform(transformation));
        state.fillColor = fill;
        return;
    }
    // The focus stays inside the circle, so every ray from it meets the circle once.
    CPoint offset = originOffset;
    // With radius 10 and offset (30, 40), the length 50 exceeds the limit 9.99. The offset is
    // scaled by 9.99/50 to about (5.99, 7.99).
    const double length = std::hypot(offset.x, offset.y);
    const double limit = radius * 0.999;
    if (length > limit) {
        offset.x *= limit / length;
        offset.y *= limit / length;
    }
    // The gradient circle follows the current transform: its radius scales with the
    // transform's mean linear scale (exact for uniform scales and rotations).
    const CGraphicsTransform toDevice = getDeviceTransform();
    // The square root of the determinant's magnitude: a uniform scale of 2 gives 2, and scales 4
    // and 1 give 2.
    const double scale =
        std::sqrt(std::abs(toDevice.m11 * toDevice.m22 - toDevice.m12 * toDevice.m21));
    GradientGeometry geometry{true, toDevice.transform(center + offset), toDevice.transform(center),
                              radius * scale};
    platformFillGradient(*path, gradient, geometry, evenOdd, getDeviceTransform(transformation));
}

CPoint CDrawContext::alignToPixels(const CPoint& point, double offset) const {
    if (!state.drawMode.integralMode())
        return point;
    const CGraphicsTransform toDevice = getDeviceTransform();
    // The point is rounded in device pixels, moved by `offset`, then mapped back. At scale 2, x =
    // 1.3 becomes 2.6, then 3, then 3.5, which maps back to 1.75.
    CPoint p = toDevice.transform(point);
    p.x = std::round(p.x) + offset;
    p.y = std::round(p.y) + offset;
    return toDevice.inverse().transform(p);
}

double CDrawContext::strokeAlignment() const {
    // An odd device width is centred on pixel centres, so the line covers whole pixels.
    const double width = std::round(state.lineWidth * scaleFactor);
    return std::fmod(width, 2.0) == 1.0 ? 0.5 : 0.0;
}

void CDrawContext::drawShape(CGraphicsPath& path, CDrawStyle style) {
    // The area is drawn before the outline, so the outline stays on top.
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
        drawGraphicsPath(&path, kPathFilled);
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
        drawGraphicsPath(&path, kPathStroked);
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end) {
    // A backend may return null from createGraphicsPath, so each shape helper checks for it.
    CGraphicsPath* line = createGraphicsPath();
    if (!line)
        return;
    line->beginSubpath(alignToPixels(start, strokeAlignment()));
    line->addLine(alignToPixels(end, strokeAlignment()));
    drawGraphicsPath(line, kPathStroked);
    // Releases the single reference the new path was created with.
    line->forget();
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    CGraphicsPath* path = createGraphicsPath();
    if (!path)
        return;
    if (style != kDrawStroked) {
        // Fills snap to pixel corners (offset 0), so the area covers whole pixels.
        const CPoint topLeft = alignToPixels(rect.getTopLeft(), 0);
        path->addRect(CRect(topLeft, alignToPixels(rect.getBottomRight(), 0) - topLeft));
        drawGraphicsPath(path, kPathFilled);
        // The same path is emptied and reused for the outline.
        path->clear();
    }
    if (style != kDrawFilled) {
        // In integral mode an odd-width outline runs along the rectangle's outermost pixels.
        const double offset = strokeAlignment();
        const CPoint topLeft = alignToPixels(rect.getTopLeft(), offset);
        // The corners move by opposite offsets, pulling the outline inward. Rect (0, 0, 10, 10) at
        // width 1 and scale 1 strokes from 0.5 to 9.5, covering pixels 0 through 9.
        path->addRect(CRect(topLeft, alignToPixels(rect.getBottomRight(), -offset) - topLeft));
        drawGraphicsPath(path, kPathStroked);
    }
    path->forget();
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    CGraphicsPath* path = createGraphicsPath();
    if (!path)
        return;
    path->addEllipse(rect);
    drawShape(*path, style);
    path->forget();
}

void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style) {
    // With one point the path is a lone subpath start and only that point.
    if (points.empty())
        return;
    CGraphicsPath* path = createGraphicsPath();
    if (!path)
        return;
    path->beginSubpath(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path->addLine(points[i]);
    path->closeSubpath();
    drawShape(*path, style);
    path->forget();
}

void CDrawContext::clearRect(const CRect& rect) {
    if (!isFinite(rect) || !canDraw())
        return;
    const CGraphicsTransform toDevice = getDeviceTransform();
    // The rectangle is mapped, rounded to whole device pixels, then cut to the device clip, as
    // platformClearRect requires.
    CRect device = toDevice.transform(rect);
    device.normalize();
    device.left = std::round(device.left);
    device.top = std::round(device.top);
    device.right = std::round(device.right);
    device.bottom = std::round(device.bottom);
    device.bound(getDeviceClipRect());
    if (!device.isEmpty())
        platformClearRect(device);
}

// --- Text ---

void CDrawContext::setFont(const CFontRef font) {
    // The shared pointer holds its own reference, so the caller may release the font; null is
    // stored too and stops text drawing.
    state.font = SharedPointer<CFontDesc>(font);
}

CTextExtent CDrawContext::getStringExtent(const char* utf8) const {
    if (!utf8 || !state.font)
        return {};
    // The text is copied once to validate it; invalid UTF-8 yields an all-zero extent.
    const std::string text(utf8);
    if (!isValidUtf8(text))
        return {};
    return measureText(*state.font, text);
}

void CDrawContext::drawString(const char* utf8, const CPoint& origin, bool antialias) {
    // Empty text returns before any conversion or backend call.
    if (!utf8 || !*utf8 || !state.font || !isFinite(origin) || !canDraw())
        return;
    const std::string text(utf8);
    if (!isValidUtf8(text))
        return;
    platformDrawString(*state.font, text, origin, getDeviceTransform(),
                       deviceColor(state.fontColor), antialias);
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align,
                              bool antialias) {
    const CTextExtent extent = getStringExtent(utf8);
    // A width of 0 or less covers null text, no font, invalid UTF-8 and empty text alike.
    if (extent.width <= 0 || !isFinite(rect))
        return;
    CCoord x = rect.left;
    // A rect with left 0 and width 100, holding text 40 wide, gives x = 30.
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - extent.width) / 2;
    else if (align == kRightText)
        x = rect.right - extent.width;
    // With top 0, height 20, ascent 12 and descent 4, the baseline is 14.
    const CCoord baseline = rect.top + (rect.getHeight() + extent.ascent - extent.descent) / 2;
    drawString(utf8, CPoint(x, baseline), antialias);
}

// --- Layers ---

std::unique_ptr<OffscreenContext> CDrawContext::createLayer(int32_t /*width*/, int32_t /*height*/) {
    // No layers in the base context; null tells the caller to draw directly.
    return nullptr;
}

bool CDrawContext::drawLayer(OffscreenContext& /*layer*/, const CPoint& /*origin*/,
                             double /*radians*/, const CPoint& /*center*/) {
    return false;
}

// --- Kept pixels ---

bool CDrawContext::keepOpaquePixels(const CRect& /*deviceRect*/, KeptPixels& kept) {
    // `kept` is emptied, so a failed keep never leaves stale pixels behind.
    kept.deviceRect = CRect();
    kept.pixels.clear();
    return false;
}

bool CDrawContext::canPutOpaquePixels(const KeptPixels& /*kept*/) const {
    // Nothing is ever kept here, so nothing can be put back.
    return false;
}

void CDrawContext::putOpaquePixels(const KeptPixels& /*kept*/) {}

} // namespace VSTGUI
