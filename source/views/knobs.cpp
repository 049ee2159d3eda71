#include "views/knobs.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

using namespace VSTGUI;

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The angle, in radians, at which the knob's layers are drawn for its current value.
double drawnAngle(const CKnobBase& knob, int32_t steps) {
    const float position = quantisedPosition(knob.getValueNormalized(), steps);
    const float angle = knob.getRangeAngle() * position + knob.getStartAngle();
    return angle;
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

SpecialKnob::SpecialKnob(const CRect& size, IControlListener* listener, int32_t tag,
                         float startDegrees, float endDegrees, const char* layer1,
                         const char* layer2, const char* layer3, const char* layer4, int32_t steps)
    : CKnobBase(size, listener, tag, nullptr),
      steps(steps), layers{SvgDocument(layer1), SvgDocument(layer2), SvgDocument(layer3),
                           SvgDocument(layer4)} {
    setKnobAngles(*this, startDegrees, endDegrees);
}

void SpecialKnob::draw(CDrawContext* context) {
    const double angle = drawnAngle(*this, steps);
    const CGraphicsTransform still;
    layers[0].draw(context, getViewSize(), false, still);
    layers[1].draw(context, getViewSize(), false, rotation(-0.5 * angle));
    layers[2].draw(context, getViewSize(), false, still);
    layers[3].draw(context, getViewSize(), false, rotation(angle));
    setDirty(false);
}

SpinKnob::SpinKnob(const CRect& size, IControlListener* listener, int32_t tag, float startDegrees,
                   float endDegrees, const char* svgText, int32_t steps)
    : CKnobBase(size, listener, tag, nullptr), steps(steps), document(svgText) {
    setKnobAngles(*this, startDegrees, endDegrees);
}

void SpinKnob::draw(CDrawContext* context) {
    document.draw(context, getViewSize(), false, rotation(drawnAngle(*this, steps)));
    setDirty(false);
}

} // namespace tovrin
