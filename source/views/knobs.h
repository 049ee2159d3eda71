// Rotary controls drawn from SVG layers that turn with the value. Value handling, drags, the
// wheel and keys are the knob base's; these add construction from SVG texts, an optional
// quantisation of the drawn position and drawing. Every layer is fitted (keeping its
// proportions) into the whole view and turned about the view's centre: a pointer drawn
// pointing up in its document points up at angle 0, and positive angles turn clockwise.
// Main (user-interface) thread only.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/cknobbase.h"
#include "views/svg_document.h"

namespace tovrin {

// The drawn position, 0 ... 1, of normalised value `value`: unchanged for `steps` 0, otherwise
// the travel in steps + 1 equal bands mapped onto 0, 1/steps, ..., 1 (single precision; steps
// taken as unsigned).
float quantisedPosition(float value, int32_t steps);

// The knob base's angles from start and end angles in degrees: the start angle, and the range
// (end − start in single precision), each converted to radians in double and rounded to float.
void setKnobAngles(VSTGUI::CKnobBase& knob, float startDegrees, float endDegrees);

// Four layers: 1 and 3 still, 2 turning against the value at half its angle, 4 turning with it;
// drawn in that order.
class SpecialKnob : public VSTGUI::CKnobBase {
public:
    SpecialKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                float startDegrees, float endDegrees, const char* layer1, const char* layer2,
                const char* layer3, const char* layer4, int32_t steps);

    void draw(VSTGUI::CDrawContext* context) override;

protected:
    ~SpecialKnob() override = default;

private:
    int32_t steps;
    std::array<SvgDocument, 4> layers;
};

// One layer turning with the value.
class SpinKnob : public VSTGUI::CKnobBase {
public:
    SpinKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
             float startDegrees, float endDegrees, const char* svgText, int32_t steps);

    void draw(VSTGUI::CDrawContext* context) override;

protected:
    ~SpinKnob() override = default;

private:
    int32_t steps;
    SvgDocument document;
};

} // namespace tovrin
