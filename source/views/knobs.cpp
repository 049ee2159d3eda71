#include "views/knobs.h"

#include <algorithm>
#include <cmath>

#include "toolkit/cframe.h"
#include "views/draw_svg.h"

namespace tovrin {

using namespace VSTGUI;

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// Beyond the documents' reach: a turned picture interpolates one pixel further.
constexpr double kInterpolationReach = 1.0;
// Device rows put back and drawn over at a time (at 1286 x 2160 about 80 KB of the window, as
// much kept beneath, and the turned pictures' rows beside them).
constexpr double kBandRows = 32;

double reachOf(const SvgDocument& document, const CRect& rect) {
    const NSVGimage* image = document.image();
    return image ? svgReach(*image, rect, false) : 0.0;
}

} // namespace

float quantisedPosition(float value, int32_t steps) {
    if (steps == 0)
        return value;
    const float count = static_cast<float>(static_cast<uint32_t>(steps));
    return std::floor(std::min(value * (count + 1.f), count)) / count;
}

void setKnobAngles(CKnobBase& knob, float startDegrees, float endDegrees) {
    const float range = endDegrees - startDegrees;
    knob.setStartAngle(static_cast<float>(startDegrees * kRadiansPerDegree));
    knob.setRangeAngle(static_cast<float>(range * kRadiansPerDegree));
}

TurningKnob::TurningKnob(const CRect& size, IControlListener* listener, int32_t tag,
                         float startDegrees, float endDegrees, int32_t steps)
    : CKnobBase(size, listener, tag, nullptr), steps(steps) {
    setKnobAngles(*this, startDegrees, endDegrees);
}

double TurningKnob::drawnAngle() const {
    const float position = quantisedPosition(getValueNormalized(), steps);
    const float angle = getRangeAngle() * position + getStartAngle();
    return angle;
}

void TurningKnob::draw(CDrawContext* context) {
    const double angle = drawnAngle();
    const CRect clip = context->getDeviceClipRect();
    if (!beneathKeptFor(*context, clip)) {
        drawBeneath(context);
        keepBeneath(*context);
        drawTurning(context, angle);
    } else if (!turningLayersKept()) {
        context->putOpaquePixels(beneath);
        drawTurning(context, angle);
    } else {
        // Band by band, so that each band's pixels, what lies beneath them and the rows of the
        // turned pictures they read stay in the processor's cache from the copy to the last
        // layer. Kept pictures give the same bytes however they are clipped.
        const CGraphicsTransform toLocal = context->getCurrentDeviceTransform().inverse();
        for (double top = clip.top; top < clip.bottom; top += kBandRows) {
            CRect band = toLocal.transform(
                CRect(clip.left, top, clip.right, std::min(clip.bottom, top + kBandRows)));
            context->saveGlobalState();
            context->setClipRect(band.normalize());
            context->putOpaquePixels(beneath);
            drawTurning(context, angle);
            context->restoreGlobalState();
        }
    }
    drawn = true;
    drawnSize = getViewSize();
    drawnAlpha = getAlphaValue();
    lastAngle = angle;
    setDirty(false);
}

bool TurningKnob::coversOpaquely(CDrawContext& context, const CRect& rect) const {
    return beneathKeptFor(context, context.deviceClipFor(rect));
}

CRect TurningKnob::turningArea() const {
    const CRect& size = getViewSize();
    if (size != reachSize) {
        reach = turningReach(size) + kInterpolationReach;
        reachSize = size;
    }
    const CPoint centre = size.getCenter();
    CRect area(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    return area.bound(size);
}

CRect TurningKnob::turningDeviceArea(const CDrawContext& context) const {
    // The square widened to whole device pixels, as the frame widens a repaint, within the
    // pixels the view's own clip gives.
    CRect device = context.getCurrentDeviceTransform().transform(turningArea());
    device.normalize();
    device.makeIntegral();
    return device.bound(context.deviceClipFor(getViewSize()));
}

CRect TurningKnob::turningWindowArea(const CFrame& frame) const {
    const CRect area = turningArea();
    CPoint topLeft = area.getTopLeft();
    CPoint bottomRight = area.getBottomRight();
    localToFrame(topLeft);
    localToFrame(bottomRight);
    CRect window =
        frame.getTransform().transform(CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
    window.normalize();
    // A pixel more all round: what a repaint there reaches, however it is rounded.
    return window.makeIntegral().extend(1, 1);
}

bool TurningKnob::beneathKeptFor(const CDrawContext& context, const CRect& deviceRect) const {
    const CFrame* frame = getFrame();
    const CRect& kept = beneath.deviceRect;
    return frame && frame->isDrawing() && !kept.isEmpty() &&
           !frame->repaintRequestedWithin(beneathWindow, beneathRequests) &&
           getAlphaValue() == 1.f && context.getGlobalAlpha() == 1.f &&
           context.getCurrentDeviceTransform() == beneathTransform &&
           deviceRect.left >= kept.left && deviceRect.top >= kept.top &&
           deviceRect.right <= kept.right && deviceRect.bottom <= kept.bottom &&
           context.canPutOpaquePixels(beneath);
}

void TurningKnob::keepBeneath(CDrawContext& context) {
    const CFrame* frame = getFrame();
    // Not before the first change of value has measured the square: opening stays as cheap.
    if (reachSize != getViewSize())
        return;
    const CRect area = turningDeviceArea(context);
    if (beneathKeptFor(context, area))
        return; // what was drawn there is what was kept
    const CRect clip = context.getDeviceClipRect();
    // Kept only when all of it was drawn in this pass, with nothing asked to change since the
    // pass began.
    if (!frame || !frame->isDrawing() || frame->repaintRequestedWhileDrawing() ||
        getAlphaValue() != 1.f || context.getGlobalAlpha() != 1.f || area.isEmpty() ||
        area.left < clip.left || area.top < clip.top || area.right > clip.right ||
        area.bottom > clip.bottom || !context.keepOpaquePixels(area, beneath))
        return;
    beneathTransform = context.getCurrentDeviceTransform();
    beneathWindow = turningWindowArea(*frame);
    beneathRequests = frame->getRepaintRequestCount();
}

void TurningKnob::invalid() {
    const CRect& size = getViewSize();
    if (!drawn || !isAttached() || !isVisible() || size != drawnSize ||
        getAlphaValue() != drawnAlpha || drawnAngle() == lastAngle) {
        CKnobBase::invalid();
        return;
    }
    const CRect area = turningArea();
    setDirty(false);
    if (area.isEmpty())
        return;
    // What lies beneath stays as kept through the knob's own repaint.
    const CFrame* frame = getFrame();
    const bool keptStaysRight =
        frame && !frame->repaintRequestedWithin(beneathWindow, beneathRequests);
    invalidRect(area);
    if (keptStaysRight)
        beneathRequests = frame->getRepaintRequestCount();
}

void TurningKnob::setVisible(bool state) {
    drawn = false; // what shows outside the circle changes too
    CKnobBase::setVisible(state);
}

SpecialKnob::SpecialKnob(const CRect& size, IControlListener* listener, int32_t tag,
                         float startDegrees, float endDegrees, const char* layer1,
                         const char* layer2, const char* layer3, const char* layer4, int32_t steps)
    : TurningKnob(size, listener, tag, startDegrees, endDegrees, steps),
      layers{SvgDocument(layer1), SvgDocument(layer2), SvgDocument(layer3), SvgDocument(layer4)} {}

void SpecialKnob::drawBeneath(CDrawContext* context) {
    layers[0].draw(context, getViewSize(), false, CGraphicsTransform());
}

void SpecialKnob::drawTurning(CDrawContext* context, double radians) {
    layers[1].draw(context, getViewSize(), false, rotation(-0.5 * radians));
    layers[2].draw(context, getViewSize(), false, CGraphicsTransform());
    layers[3].draw(context, getViewSize(), false, rotation(radians));
}

bool SpecialKnob::turningLayersKept() const {
    return layers[1].keepsPicture() && layers[2].keepsPicture() && layers[3].keepsPicture();
}

double SpecialKnob::turningReach(const CRect& rect) const {
    return std::max(reachOf(layers[1], rect), reachOf(layers[3], rect));
}

SpinKnob::SpinKnob(const CRect& size, IControlListener* listener, int32_t tag, float startDegrees,
                   float endDegrees, const char* svgText, int32_t steps)
    : TurningKnob(size, listener, tag, startDegrees, endDegrees, steps), document(svgText) {}

void SpinKnob::drawTurning(CDrawContext* context, double radians) {
    document.draw(context, getViewSize(), false, rotation(radians));
}

bool SpinKnob::turningLayersKept() const {
    return document.keepsPicture();
}

double SpinKnob::turningReach(const CRect& rect) const {
    return reachOf(document, rect);
}

} // namespace tovrin
