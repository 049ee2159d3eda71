/*
 * Draws a switch by choosing one of two SVG documents from the control's value and laying it over
 * the whole view.
 */
#include "views/checkbox.h"

namespace tovrin {

using namespace VSTGUI;

Checkbox::Checkbox(const CRect& size, IControlListener* listener, int32_t tag, const char* offSvg,
                   const char* onSvg)
    : COnOffButton(size, listener, tag, nullptr, 0), on(onSvg), off(offSvg) {}

void Checkbox::draw(CDrawContext* context) {
    // Only the exact maximum counts as on, so 0.5 in a range of 0 to 1 shows off.
    const SvgDocument& state = getValue() == getMax() ? on : off;
    state.draw(context, getViewSize(), false, CGraphicsTransform());
    setDirty(false);
}

void Checkbox::drawRect(CDrawContext* context, const CRect& /*updateRect*/) {
    draw(context);
}

} // namespace tovrin
