/*
 * Turns pointer drags, wheel steps and arrow keys into knob values, and maps between values and
 * handle points on a circle. A mouse-down opens an edit gesture and records the drag state. Each
 * move feeds dragTo, which computes the value either linearly from the first point or from the
 * pointer's angle. Mouse-up or cancel closes the gesture through endDrag, and cancel restores the
 * start value. Wheel events share one gesture that a timer keeps open until endWheelGesture closes
 * it, while each arrow key press is a gesture of its own.
 */
#include "toolkit/cknobbase.h"

#include <algorithm>
#include <cmath>

#include "toolkit/cframe.h"
#include "toolkit/knobmode.h"

namespace VSTGUI {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Quiet time after the last wheel event before the wheel gesture ends; the timer restarts on each
// event.
constexpr uint32_t kWheelGestureMs = 500;

// True when the modifiers map to the zoom button state; it selects the finer drag scale and the
// tenth-size wheel and key steps.
bool isFine(const Modifiers& modifiers) {
    return (buttonStateFromModifiers(modifiers) & CControl::kZoomModifier) != 0;
}

// Rejects NaN or infinite coordinates so they never reach the angle or distance arithmetic.
bool isFinite(const CPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// The default angles put the minimum at 3π/4, which is lower left because y grows downwards. They
// sweep 3π/2 clockwise to π/4 at lower right, leaving a quarter-circle gap at the bottom.
CKnobBase::CKnobBase(const CRect& size, IControlListener* listener, int32_t tag,
                     CBitmap* /*background*/)
    : CControl(size, listener, tag), startAngle(static_cast<float>(3 * kPi / 4)),
      rangeAngle(static_cast<float>(3 * kPi / 2)) {}

CKnobBase::~CKnobBase() = default;

// Releases the wheel timer, whose callback refers to this control. std::exchange clears the member
// before forget is called, so nothing can reach the timer through it afterwards.
void CKnobBase::beforeDelete() {
    if (wheelTimer)
        std::exchange(wheelTimer, nullptr)->forget();
    CControl::beforeDelete();
}

// --- Geometry ---

void CKnobBase::compute() {
    setDirty();
}

void CKnobBase::setStartAngle(float angle) {
    startAngle = angle;
    compute();
}

void CKnobBase::setRangeAngle(float angle) {
    rangeAngle = angle;
    compute();
}

void CKnobBase::setMin(float newMin) {
    CControl::setMin(newMin);
    compute();
}

void CKnobBase::setMax(float newMax) {
    CControl::setMax(newMax);
    compute();
}

void CKnobBase::setViewSize(const CRect& rect, bool invalid) {
    CControl::setViewSize(rect, invalid);
    compute();
}

// Example: a 100×80 view with inset 0 gives a radius of 40. At the minimum, with the default start
// angle 3π/4, the point is about (50 − 28.3, 40 + 28.3) = (21.7, 68.3).
void CKnobBase::valueToPoint(CPoint& point) const {
    const double radius = std::min(getWidth(), getHeight()) / 2 - inset;
    const double angle = startAngle + getValueNormalized() * rangeAngle;
    point = CPoint(getWidth() / 2 + std::cos(angle) * radius,
                   getHeight() / 2 + std::sin(angle) * radius);
}

// Measures the pointer's angle about the view centre and wraps its offset from the start angle
// into [0, 2π), then divides by the range angle. With the defaults, a point straight right of the
// centre has angle 0, so fromStart = 5π/4 and normalized = 5/6.
float CKnobBase::valueFromPoint(const CPoint& point) const {
    // A zero or negative range angle leaves nothing to divide by, so every point maps to the
    // minimum.
    if (rangeAngle <= 0)
        return getMin();
    const double angle = std::atan2(point.y - getHeight() / 2, point.x - getWidth() / 2);
    double fromStart = std::fmod(angle - startAngle, 2 * kPi);
    if (fromStart < 0)
        fromStart += 2 * kPi;
    // Example: straight below the centre, with the defaults, fromStart = 7π/4 and normalized =
    // 7/6. Both ends are π/4 away, and the tie goes to the minimum.
    double normalized = fromStart / rangeAngle;
    // In the gap beyond the range: the nearer end.
    if (normalized > 1)
        normalized = (fromStart - rangeAngle) < (2 * kPi - fromStart) ? 1 : 0;
    return static_cast<float>(getMin() + normalized * getRange());
}

// --- Mouse ---

void CKnobBase::setKnobRange(float pixels) {
    // Non-finite and non-positive values are ignored, so setDragScale never divides by zero.
    if (std::isfinite(pixels) && pixels > 0)
        knobRange = pixels;
}

// Only finite positive factors are kept, which keeps the fine pixel count positive.
void CKnobBase::setZoomFactor(float factor) {
    if (std::isfinite(factor) && factor > 0)
        zoomFactor = factor;
}

// The frame's knob mode picks the default, and Alt inverts it for this drag. Without a frame the
// default is circular.
bool CKnobBase::usesLinearMode(const Modifiers& modifiers) const {
    const bool linear = getFrame() && getFrame()->getKnobMode() == kLinearMode;
    return modifiers.has(ModifierKey::Alt) ? !linear : linear;
}

// Value units per pixel. A 0-to-1 range with the 200-pixel default gives 0.005, or 1/300 with the
// fine modifier and a zoom factor of 1.5.
void CKnobBase::setDragScale(const Modifiers& modifiers) {
    const float pixels = isFine(modifiers) ? knobRange * zoomFactor : knobRange;
    drag.coef = getRange() / pixels;
}

// Only a left-button press with a frame and a finite position starts a drag. An open wheel gesture
// is closed first, so its edit does not overlap the drag's.
void CKnobBase::onMouseDownEvent(MouseDownEvent& event) {
    if (!event.buttonState.isLeft() || !getFrame() || !isFinite(event.mousePosition))
        return;
    endWheelGesture();
    // Holds a reference across beginEdit and valueChanged, in case a listener called from them
    // releases the control.
    const SharedPointer<CKnobBase> keepAlive(this);
    beginEdit();
    drag.active = true;
    drag.linear = usesLinearMode(event.modifiers);
    drag.firstPoint = drag.lastPoint = event.mousePosition;
    // startValue is the value that cancel and Escape restore.
    drag.startValue = value;
    drag.buttons = event.buttonState;
    drag.modifiers = event.modifiers;
    if (drag.linear) {
        drag.entryValue = value;
        setDragScale(event.modifiers);
    }
    // The press is applied as the first drag point. In circular mode the value jumps to the
    // clicked angle; in linear mode the distance is 0, so the value stays.
    dragTo(event.mousePosition, event.buttonState, event.modifiers);
    event.consumed = true;
}

void CKnobBase::onMouseMoveEvent(MouseMoveEvent& event) {
    // Moves are ignored once the drag or edit has ended, or when the left button is no longer
    // held.
    if (!drag.active || !isEditing() || !event.buttonState.has(MouseButton::Left))
        return;
    event.consumed = true;
    // Repeated positions and non-finite points are consumed but not applied.
    if (event.mousePosition != drag.lastPoint && isFinite(event.mousePosition))
        dragTo(event.mousePosition, event.buttonState, event.modifiers);
}

// Computes a new value and passes it through bounceValue, then records the point. Listeners are
// notified only when the value changed, and a repaint is requested when the view is marked dirty.
void CKnobBase::dragTo(const CPoint& where, MouseEventButtonState buttons,
                       const Modifiers& modifiers) {
    const float before = value;
    if (drag.linear) {
        // Absolute from the first point; up and right both count.
        const auto distance = [this](const CPoint& p) {
            // Example: 30 pixels up and 10 left of the first point gives 30 − 10 = 20, so with a
            // coef of 0.005 the value is entryValue + 0.1.
            return (drag.firstPoint.y - p.y) + (p.x - drag.firstPoint.x);
        };
        const double diff = distance(where);
        if (buttons != drag.buttons || modifiers != drag.modifiers) {
            // A new scale continues from the value at the last point instead of jumping.
            setDragScale(modifiers);
            // Example: at a lastPoint distance of 40 with value 0.2, switching to a fine coef of
            // 1/300 gives entryValue = 0.2 − 40/300 ≈ 0.067. The value at that point therefore
            // stays 0.2.
            drag.entryValue = static_cast<float>(value - distance(drag.lastPoint) * drag.coef);
            drag.buttons = buttons;
            drag.modifiers = modifiers;
        }
        value = static_cast<float>(drag.entryValue + diff * drag.coef);
    } else {
        // valueFromPoint takes view-local coordinates, so the view's top-left is subtracted from
        // the parent-coordinate position.
        const float target = valueFromPoint(where - getViewSize().getTopLeft());
        // On the press the clicked angle is taken as is. Later, a jump of more than half the range
        // means the pointer crossed the gap: from 0.95 to 0.05 on a 0-to-1 range, the value holds
        // at the maximum.
        const bool firstPoint = where == drag.firstPoint;
        // Crossing the gap between the ends stops at the end the pointer left.
        if (!firstPoint && std::abs(target - before) > getRange() / 2)
            value = target < before ? getMax() : getMin();
        else
            value = target;
    }
    bounceValue();
    drag.lastPoint = where;
    if (value != before)
        valueChanged();
    if (isDirty())
        invalid();
}

// Mouse-up is consumed even without an active drag; endDrag(false) keeps the dragged value.
void CKnobBase::onMouseUpEvent(MouseUpEvent& event) {
    event.consumed = true;
    if (drag.active)
        endDrag(false);
}

void CKnobBase::onMouseCancelEvent(MouseCancelEvent& event) {
    event.consumed = true;
    if (drag.active)
        endDrag(true);
}

// With restore, the value from the press comes back and listeners hear of it only if it differs.
// endEdit comes last, so that change still falls inside the gesture.
void CKnobBase::endDrag(bool restore) {
    const SharedPointer<CKnobBase> keepAlive(this);
    drag.active = false;
    if (restore) {
        const float before = value;
        value = drag.startValue;
        bounceValue();
        if (value != before)
            valueChanged();
        if (isDirty())
            invalid();
    }
    endEdit();
}

// --- Wheel and keys ---

void CKnobBase::reportChange(float before) {
    if (value == before)
        return;
    invalid();
    valueChanged();
}

// The first event outside a drag opens a wheel gesture. During a drag, wheel changes fall inside
// the drag's edit and no timer is started.
void CKnobBase::onMouseWheelEvent(MouseWheelEvent& event) {
    event.consumed = true;
    const SharedPointer<CKnobBase> keepAlive(this);
    if (!drag.active && !wheelGesture) {
        wheelGesture = true;
        beginEdit();
    }
    bool timed = false;
    if (wheelGesture) {
        // Created once and restarted on every event, so the gesture ends 500 ms after the last
        // one.
        if (!wheelTimer)
            wheelTimer = new CVSTGUITimer([this](CVSTGUITimer*) { endWheelGesture(); },
                                          kWheelGestureMs, false);
        wheelTimer->stop();
        timed = wheelTimer->start();
    }
    const float before = value;
    // Steps act on the normalized value. If getWheelInc returns 0.1, a deltaY of 1 moves the value
    // 0.1, or 0.01 with the fine modifier.
    float step = static_cast<float>(event.deltaY) * getWheelInc();
    if (isFine(event.modifiers))
        step *= 0.1f;
    setValueNormalized(getValueNormalized() + step);
    reportChange(before);
    // Without a timer to end it later, each event is its own gesture.
    if (!timed)
        endWheelGesture();
}

// Returns at once when no gesture is open, so the timer, a mouse-down and removal can each call it
// without a second endEdit.
void CKnobBase::endWheelGesture() {
    if (!wheelGesture)
        return;
    wheelGesture = false;
    if (wheelTimer)
        wheelTimer->stop();
    endEdit();
}

// Arrow keys step the value like the wheel, each press wrapped in its own begin and end. Escape
// cancels an active drag and is consumed only then. Other keys and key-up events pass on.
void CKnobBase::onKeyboardEvent(KeyboardEvent& event) {
    if (event.type != EventType::KeyDown)
        return;
    float direction = 0;
    switch (event.virt) {
    case VirtualKey::Up:
    case VirtualKey::Right:
        direction = 1;
        break;
    case VirtualKey::Down:
    case VirtualKey::Left:
        direction = -1;
        break;
    case VirtualKey::Escape:
        if (drag.active) {
            endDrag(true);
            event.consumed = true;
        }
        return;
    default:
        return;
    }
    event.consumed = true;
    const SharedPointer<CKnobBase> keepAlive(this);
    const float before = value;
    float step = direction * getWheelInc();
    if (isFine(event.modifiers))
        step *= 0.1f;
    setValueNormalized(getValueNormalized() + step);
    // An unchanged value, such as a step past an end, produces no repaint or gesture.
    if (value == before)
        return;
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
}

// Closes an open wheel gesture and marks any drag inactive, so later moves are ignored.
bool CKnobBase::removed(CView* parent) {
    endWheelGesture();
    drag.active = false;
    return CControl::removed(parent);
}

} // namespace VSTGUI
