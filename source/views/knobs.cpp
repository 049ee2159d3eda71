#include "views/knobs.h"

#include <algorithm>
#include <cmath>

#include "views/draw_svg.h"

namespace tovrin {

using namespace VSTGUI;

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// Beyond the documents' reach: a turned picture interpolates one pixel further.
constexpr double kInterpolationReach = 1.0;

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

void TurningKnob::drawnAt(double angle) {
    drawn = true;
    drawnSize = getViewSize();
    drawnAlpha = getAlphaValue();
    lastAngle = angle;
    setDirty(false);
}

void TurningKnob::invalid() {
    const CRect& size = getViewSize();
    if (!drawn || !isAttached() || !isVisible() || size != drawnSize ||
        getAlphaValue() != drawnAlpha || drawnAngle() == lastAngle) {
        CKnobBase::invalid();
        return;
    }
    if (size != reachSize) {
        reach = turningReach(size) + kInterpolationReach;
        reachSize = size;
    }
    const CPoint centre = size.getCenter();
    CRect area(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    area.bound(size);
    setDirty(false);
    if (!area.isEmpty())
        invalidRect(area);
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

void SpecialKnob::draw(CDrawContext* context) {
    const double angle = drawnAngle();
    const CGraphicsTransform still;
    layers[0].draw(context, getViewSize(), false, still);
    layers[1].draw(context, getViewSize(), false, rotation(-0.5 * angle));
    layers[2].draw(context, getViewSize(), false, still);
    layers[3].draw(context, getViewSize(), false, rotation(angle));
    drawnAt(angle);
}

double SpecialKnob::turningReach(const CRect& rect) const {
    return std::max(reachOf(layers[1], rect), reachOf(layers[3], rect));
}

SpinKnob::SpinKnob(const CRect& size, IControlListener* listener, int32_t tag, float startDegrees,
                   float endDegrees, const char* svgText, int32_t steps)
    : TurningKnob(size, listener, tag, startDegrees, endDegrees, steps), document(svgText) {}

void SpinKnob::draw(CDrawContext* context) {
    const double angle = drawnAngle();
    document.draw(context, getViewSize(), false, rotation(angle));
    drawnAt(angle);
}

double SpinKnob::turningReach(const CRect& rect) const {
    return reachOf(document, rect);
}

} // namespace tovrin
