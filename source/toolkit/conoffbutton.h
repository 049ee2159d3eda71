// A two-state switch: a left click (released over the button) or Return toggles the value
// between the minimum and the maximum, reported as one gesture. Wants the keyboard focus.
// Subclasses draw; the default draw only marks the value drawn. Main (user-interface)
// thread only.
#pragma once

#include <cstdint>

#include "toolkit/ccontrol.h"

namespace VSTGUI {

class CBitmap;

class COnOffButton : public CControl {
public:
    // `background` and `style` are accepted for compatibility and not used.
    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                 CBitmap* background = nullptr, int32_t style = 0);

    void draw(CDrawContext* context) override;

    int32_t getStyle() const { return style; }
    void setStyle(int32_t newStyle) { style = newStyle; }

    void onMouseDownEvent(MouseDownEvent& event) override;
    void onMouseMoveEvent(MouseMoveEvent& event) override;
    void onMouseUpEvent(MouseUpEvent& event) override;
    void onMouseCancelEvent(MouseCancelEvent& event) override;
    void onKeyboardEvent(KeyboardEvent& event) override;

protected:
    ~COnOffButton() override = default;

private:
    // Maximum becomes minimum, anything else becomes maximum.
    void toggle();

    int32_t style;
};

} // namespace VSTGUI
