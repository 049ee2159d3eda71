// Draws a parsed SVG document into a rectangle of a draw context: fitted to the rectangle
// (stretched, or keeping the document's proportions and centred), then turned or shifted about
// the rectangle's centre by a caller's transform. Shapes are drawn in document order with
// solid, linear-gradient and radial-gradient fills (always by the non-zero rule) and solid
// strokes of the document's width; gradient strokes are not drawn.
// User-interface thread (whichever thread owns the context); allocates a path per shape.
#pragma once

#include "svg/svg_parser.h"
#include "toolkit/cdrawcontext.h"
#include "toolkit/cgraphicstransform.h"
#include "toolkit/crect.h"

namespace tovrin {

// Draws `document` into `rect` (the context's coordinates). `transform` (null: the identity)
// applies about the rectangle's centre after fitting; its dx, dy shift the picture. Sets the
// context's draw mode, fill and frame colours and line width and leaves them as last set; sets
// no clipping. Draws nothing for a null context or document, a document without a positive
// finite size, or a context that cannot make paths.
void drawSvg(VSTGUI::CDrawContext* context, const NSVGimage* document, const VSTGUI::CRect& rect,
             bool stretch, const VSTGUI::CGraphicsTransform* transform);

// The transform that drawSvg applies to document coordinates to reach the context's: the
// document scaled to fit `rect`, centred on the origin, mapped by `transform`, then moved to
// the rectangle's centre.
VSTGUI::CGraphicsTransform svgDrawingTransform(const NSVGimage& document, const VSTGUI::CRect& rect,
                                               bool stretch,
                                               const VSTGUI::CGraphicsTransform& transform);

// How far from the centre of `rect` the shapes of `document`, fitted into `rect` as drawSvg
// fits it, reach: strokes (with room for mitred joins) and two units of edge included. A bound
// that holds at any turn about the centre. 0 for a document without a positive finite size.
double svgReach(const NSVGimage& document, const VSTGUI::CRect& rect, bool stretch);

// The radius given to a radial gradient fill whose unit circle reaches the context through
// `gradientToContext` (the inverse gradient matrix followed by the drawing transform): the
// radius of the circle with the same area as the ellipse the unit circle becomes.
double radialGradientRadius(const VSTGUI::CGraphicsTransform& gradientToContext);

} // namespace tovrin
