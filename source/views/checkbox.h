// A two-state switch drawn from two SVG documents: the on-state document while the value is
// exactly the control's maximum, the off-state one otherwise, each keeping its proportions,
// centred in the view. Toggling and reporting are the on/off button's.
// Main (user-interface) thread only.
#pragma once

#include <cstdint>

#include "toolkit/conoffbutton.h"
#include "views/svg_document.h"

namespace tovrin {

class Checkbox : public VSTGUI::COnOffButton {
public:
    // Copies and parses `onSvg` first, then `offSvg`.
    Checkbox(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
             const char* offSvg, const char* onSvg);

    void draw(VSTGUI::CDrawContext* context) override;
    // Draws the whole view, whatever the update rectangle.
    void drawRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;

protected:
    ~Checkbox() override = default;

private:
    SvgDocument on;
    SvgDocument off;
};

} // namespace tovrin
