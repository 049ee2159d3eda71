// A document's picture kept in device pixels, for contexts that keep layers (see
// CDrawContext::createLayer): drawn once for the geometry it is shown at and laid down again,
// turned when the caller turns the document, until the geometry changes (a resize, another
// scale factor), when it is drawn anew. At most one picture is kept, the size of the
// document's rectangle on the device (for turned documents, of the circle it turns in).
// User-interface thread.
#pragma once

#include <memory>

#include "svg/svg_parser.h"
#include "toolkit/cdrawcontext.h"
#include "toolkit/cgraphicstransform.h"
#include "toolkit/crect.h"
#include "toolkit/platform/offscreen_context.h"

namespace tovrin {

class DocumentLayer {
public:
    // Draws `document` as drawSvg(context, document, rect, stretch, &transform) would, from the
    // kept picture. False, drawing nothing, when the picture cannot serve: the context keeps
    // no layers, maps rect other than by a scale and a shift, or lays no layer with its
    // current state; `transform` is not a plain turn; or the document is a single shape,
    // which costs no more to draw than to copy. The caller then draws directly.
    bool draw(VSTGUI::CDrawContext& context, const NSVGimage& document, const VSTGUI::CRect& rect,
              bool stretch, const VSTGUI::CGraphicsTransform& transform);

    // Lets go of the picture.
    void drop() { picture.reset(); }
    bool holdsPicture() const { return picture != nullptr; }

private:
    std::unique_ptr<VSTGUI::OffscreenContext> picture;
    // What the picture was drawn for: the document's rectangle in device pixels, whether it
    // was stretched, whether it has room to turn, and where its pixel (0, 0) lies.
    VSTGUI::CRect deviceRect;
    bool stretched = false;
    bool turnable = false;
    VSTGUI::CPoint origin;
};

} // namespace tovrin
