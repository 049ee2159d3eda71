/*
 * Draws the view's SVG document into its whole rectangle, with no extra transform, on every draw
 * or repaint, then marks the view clean.
 */
#include "views/image.h"

namespace tovrin {

Image::Image(const VSTGUI::CRect& size, const char* svgText, bool stretch)
    : CView(size), document(svgText), stretch(stretch) {}

void Image::draw(VSTGUI::CDrawContext* context) {
    document.draw(context, getViewSize(), stretch, VSTGUI::CGraphicsTransform());
    setDirty(false);
}

void Image::drawRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& /*updateRect*/) {
    draw(context);
}

} // namespace tovrin
