// A view with a value: tag, value bounded by min and max, default value, normalized access,
// and the gesture protocol (beginEdit/valueChanged/endEdit) reported to its listeners and,
// through the frame, to the editor. Setting a value neither repaints nor notifies: callers
// use invalid() and valueChanged(). Main (user-interface) thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/cview.h"
#include "toolkit/events.h"
#include "toolkit/icontrollistener.h"
#include "toolkit/iviewlistener.h"

namespace VSTGUI {

class CControl : public CView {
public:
    // `listener` may be null and is not owned.
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0);

    // Decides whether a mouse down returns a control to its default value. Checked for every
    // control on each mouse down, before the control's own handlers; a match sets the default
    // (as one gesture, when it differs from the value) and takes the click, with no capture.
    // The default rule: exactly the left button with exactly Control (Super ignored). Null
    // turns the feature off. Process-wide; main thread only.
    using CheckDefaultValueEventFuncT = bool (*)(CControl* control, MouseDownEvent& event);
    static CheckDefaultValueEventFuncT CheckDefaultValueEventFunc;
    // The modifier (a CButton bit) for fine adjustment.
    static int32_t kZoomModifier;

    void draw(CDrawContext* context) override = 0;

    // --- Value ---
    // Stores `value` bounded to [min, max]. NaN is ignored.
    virtual void setValue(float value);
    float getValue() const { return value; }
    // (value - min) / range, or 0 when the range is 0.
    float getValueNormalized() const;
    // Sets min + normalized·range with `normalized` bounded to [0, 1]; min when the range is
    // 0. NaN is ignored.
    virtual void setValueNormalized(float normalized);
    // The bounds; changing one re-bounds the value. NaN is ignored.
    virtual void setMin(float newMin);
    virtual void setMax(float newMax);
    float getMin() const { return minValue; }
    float getMax() const { return maxValue; }
    float getRange() const { return maxValue - minValue; }
    // The value a return-to-default gesture sets (not bounded). NaN is ignored.
    virtual void setDefaultValue(float newDefault);
    float getDefaultValue() const { return defaultValue; }
    // The value last drawn (see setDirty).
    void setOldValue(float newOld) { oldValue = newOld; }
    float getOldValue() const { return oldValue; }
    // The normalized step of one wheel notch or arrow key.
    void setWheelInc(float increment) { wheelInc = increment; }
    float getWheelInc() const { return wheelInc; }
    // Re-bounds the current value to [min, max].
    void bounceValue();

    // --- Tag ---
    virtual void setTag(int32_t newTag);
    int32_t getTag() const { return tag; }

    // --- Listeners ---
    // The main listener (may be null; not owned).
    virtual void setListener(IControlListener* newListener) { listener = newListener; }
    IControlListener* getListener() const { return listener; }
    // Further listeners told after the main one; each at most once; not owned.
    void registerControlListener(IControlListener* extra);
    void unregisterControlListener(IControlListener* extra);

    // --- Gestures ---
    // Opens a gesture; only the outermost call reports: main listener, further listeners,
    // then the frame (editor).
    virtual void beginEdit();
    // Closes a gesture; only the outermost call reports: the frame (editor) first, then the
    // main listener and further listeners. Ignored when no gesture is open.
    virtual void endEdit();
    bool isEditing() const { return editCount > 0; }
    // Tells the main listener, then the further listeners, that the value changed.
    virtual void valueChanged();

    // --- Repaint ---
    // false: the current value counts as drawn. true: forces a repaint of the value.
    void setDirty(bool state = true) override;
    // The value differs from the last drawn value, or the view is marked dirty.
    bool isDirty() const override;

    // Leaving the frame closes a gesture still open, so the editor hears its end.
    bool removed(CView* parent) override;

protected:
    ~CControl() override = default;

    float value = 0.f;
    float oldValue = 1.f;
    float minValue = 0.f;
    float maxValue = 1.f;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;

private:
    // Applies the default-value rule to mouse downs before the control's handlers see them.
    class DefaultValueListener final : public IViewEventListener {
    public:
        void viewOnEvent(CView* view, Event& event) override;
    };
    // Sets the default value as one gesture when it differs; true when it did.
    bool applyDefaultValue();

    DefaultValueListener defaultValueListener;
    int32_t tag;
    int32_t editCount = 0;
    IControlListener* listener;
    std::vector<IControlListener*> extraListeners;
};

} // namespace VSTGUI
