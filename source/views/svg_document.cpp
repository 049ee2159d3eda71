/*
 * Holds an SVG text with its parse, and draws it through `layer` when that accepts, otherwise by
 * drawSvg; also builds turning transforms.
 */
#include "views/svg_document.h"

#include <cmath>

#include "views/draw_svg.h"

namespace tovrin {

SvgDocument::SvgDocument(const char* source)
    : text(source ? source : ""), parsed(nsvgParse(text.data(), "px", 96.f)) {}

void SvgDocument::draw(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, bool stretch,
                       const VSTGUI::CGraphicsTransform& transform) const {
    // Falls back to drawSvg without a context or parse, or when the layer declines.
    if (context && parsed && layer.draw(*context, *parsed, rect, stretch, transform))
        return;
    drawSvg(context, parsed.get(), rect, stretch, &transform);
}

VSTGUI::CGraphicsTransform rotation(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return VSTGUI::CGraphicsTransform(c, -s, s, c, 0, 0);
}

} // namespace tovrin
