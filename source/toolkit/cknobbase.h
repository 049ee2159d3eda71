// The base of rotary controls: turns mouse drags, the wheel and arrow keys into values.
// Subclasses draw. In linear mode a drag up or right raises the value (a knob range of 200
// pixels covers the whole range, 1.5 times that with the fine modifier); in circular mode
// the value follows the pointer's angle around the centre. Alt swaps the two modes for one
// drag. A burst of wheel events is one gesture, ended 500 ms after the last one.
// Angles are in radians, growing clockwise on screen. Main (user-interface) thread only.
#pragma once

#include <cstdint>

#include "toolkit/ccontrol.h"
#include "toolkit/cvstguitimer.h"

namespace VSTGUI {

class CBitmap;

class CKnobBase : public CControl {
public:
    // --- Geometry ---
    // The angle of the minimum value (default 3π/4) and the angle covered by the range
    // (default 3π/2).
    virtual void setStartAngle(float angle);
    float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float angle);
    float getRangeAngle() const { return rangeAngle; }
    // The distance from the view's edge to the handle's circle (default 0).
    void setInsetValue(CCoord value) { inset = value; }
    CCoord getInsetValue() const { return inset; }
    // The point (view coordinates, origin top-left) of the handle for the current value,
    // and the value for a point in the same coordinates.
    void valueToPoint(CPoint& point) const;
    float valueFromPoint(const CPoint& point) const;

    // --- Mouse ---
    // Pixels of a linear drag across the whole range (default 200).
    void setKnobRange(float pixels);
    float getKnobRange() const { return knobRange; }
    // How many times more pixels a fine drag takes (default 1.5).
    void setZoomFactor(float factor);
    float getZoomFactor() const { return zoomFactor; }

    void setMin(float newMin) override;
    void setMax(float newMax) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;

    void onMouseDownEvent(MouseDownEvent& event) override;
    void onMouseMoveEvent(MouseMoveEvent& event) override;
    void onMouseUpEvent(MouseUpEvent& event) override;
    void onMouseCancelEvent(MouseCancelEvent& event) override;
    void onMouseWheelEvent(MouseWheelEvent& event) override;
    void onKeyboardEvent(KeyboardEvent& event) override;
    bool removed(CView* parent) override;

protected:
    // `background` is accepted for compatibility and not used: subclasses draw.
    CKnobBase(const CRect& size, IControlListener* listener, int32_t tag,
              CBitmap* background = nullptr);
    ~CKnobBase() override;
    void beforeDelete() override;
    // Called when the geometry changes; marks the view for repainting.
    virtual void compute();

private:
    struct Drag {
        bool active = false;
        bool linear = true;
        CPoint firstPoint;
        CPoint lastPoint;
        float entryValue = 0;
        float startValue = 0;
        float coef = 0;
        MouseEventButtonState buttons;
        Modifiers modifiers;
    };
    bool usesLinearMode(const Modifiers& modifiers) const;
    void setDragScale(const Modifiers& modifiers);
    void dragTo(const CPoint& where, MouseEventButtonState buttons, const Modifiers& modifiers);
    void endDrag(bool restore);
    void endWheelGesture();
    // Reports a value that changed from `before`: repaint, then listeners.
    void reportChange(float before);

    float startAngle;
    float rangeAngle;
    float zoomFactor = 1.5f;
    float knobRange = 200.f;
    CCoord inset = 0;
    Drag drag;
    CVSTGUITimer* wheelTimer = nullptr;
    bool wheelGesture = false;
};

} // namespace VSTGUI
