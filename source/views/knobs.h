// Rotary controls drawn from SVG layers that turn with the value. Value handling, drags, the
// wheel and keys are the knob base's; these add construction from SVG texts, an optional
// quantisation of the drawn position and drawing. Every layer is fitted (keeping its
// proportions) into the whole view and turned about the view's centre: a pointer drawn
// pointing up in its document points up at angle 0, and positive angles turn clockwise.
// Main (user-interface) thread only.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/cdrawcontext.h"
#include "toolkit/cframe.h"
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

// A knob whose drawing turns with its value within a circle about the view's centre and is the
// same at every value outside it. A repaint asked for a change of value (`invalid` while the
// drawn angle differs) covers only the square holding that circle, as long as the knob was
// drawn at its current size and alpha and is visible and attached; any other repaint covers
// the whole view. (A container that removes a knob in the same moment its value changes, before
// a paint, has the rest of its area repainted only by what it invalidates itself.)
//
// Once it has drawn all of that square at full alpha in a paint of its frame, after a first
// change of value, the knob keeps a copy of what lies beneath its turning layers there (the
// drawing beneath, with its own still layers beneath them, when the context keeps pixels and
// they are all opaque). In the frame's later paints under the same device transform, until
// a repaint other than the knob's own changes of value is asked for within the square, it
// covers the square opaquely and puts the copy back there in place of everything beneath.
class TurningKnob : public VSTGUI::CKnobBase {
public:
    void invalid() override;
    void setVisible(bool state) override;
    void draw(VSTGUI::CDrawContext* context) final;
    bool coversOpaquely(VSTGUI::CDrawContext& context, const VSTGUI::CRect& rect) const override;

protected:
    TurningKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                float startDegrees, float endDegrees, int32_t steps);
    ~TurningKnob() override = default;

    // Draws the layers beneath the turning ones that do not turn (none by default).
    virtual void drawBeneath(VSTGUI::CDrawContext* /*context*/) {}
    // Draws the rest, the turning layers at `radians`.
    virtual void drawTurning(VSTGUI::CDrawContext* context, double radians) = 0;
    // How far from the centre of `rect` the turning layers reach when drawn in it.
    virtual double turningReach(const VSTGUI::CRect& rect) const = 0;
    // Whether the turning layers (and the still ones among them) were last drawn from kept
    // pictures (SvgDocument::keepsPicture).
    virtual bool turningLayersKept() const = 0;

private:
    // The angle, in radians, at which the turning layers are drawn for the current value.
    double drawnAngle() const;
    // The square the turning layers reach, within the view (parent coordinates).
    VSTGUI::CRect turningArea() const;
    // That square in whole device pixels of `context`.
    VSTGUI::CRect turningDeviceArea(const VSTGUI::CDrawContext& context) const;
    // That square in window pixels of `frame`, widened by a pixel.
    VSTGUI::CRect turningWindowArea(const VSTGUI::CFrame& frame) const;
    // Whether the kept pixels can stand for everything beneath within `deviceRect`.
    bool beneathKeptFor(const VSTGUI::CDrawContext& context, const VSTGUI::CRect& deviceRect) const;
    // Keeps what lies beneath the turning square after the knob's still layers were drawn
    // there, when the whole square is being drawn.
    void keepBeneath(VSTGUI::CDrawContext& context);

    int32_t steps;
    bool drawn = false;
    VSTGUI::CRect drawnSize;
    float drawnAlpha = 1.f;
    double lastAngle = 0;
    // turningReach of the last size asked about.
    mutable VSTGUI::CRect reachSize;
    mutable double reach = 0;
    // What lies beneath the turning square, the device transform it was kept under, the
    // square in window pixels, and the frame's repaint requests it stays right for: those
    // after the first `beneathRequests` (the count when kept, moved on by the knob's own
    // narrowed repaints), as long as none of them reaches into the square.
    VSTGUI::CDrawContext::KeptPixels beneath;
    VSTGUI::CGraphicsTransform beneathTransform;
    VSTGUI::CRect beneathWindow;
    uint64_t beneathRequests = 0;
};

// Four layers: 1 and 3 still, 2 turning against the value at half its angle, 4 turning with it;
// drawn in that order.
class SpecialKnob : public TurningKnob {
public:
    SpecialKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                float startDegrees, float endDegrees, const char* layer1, const char* layer2,
                const char* layer3, const char* layer4, int32_t steps);

protected:
    ~SpecialKnob() override = default;
    void drawBeneath(VSTGUI::CDrawContext* context) override;
    void drawTurning(VSTGUI::CDrawContext* context, double radians) override;
    double turningReach(const VSTGUI::CRect& rect) const override;
    bool turningLayersKept() const override;

private:
    std::array<SvgDocument, 4> layers;
};

// One layer turning with the value.
class SpinKnob : public TurningKnob {
public:
    SpinKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
             float startDegrees, float endDegrees, const char* svgText, int32_t steps);

protected:
    ~SpinKnob() override = default;
    void drawTurning(VSTGUI::CDrawContext* context, double radians) override;
    double turningReach(const VSTGUI::CRect& rect) const override;
    bool turningLayersKept() const override;

private:
    SvgDocument document;
};

} // namespace tovrin
