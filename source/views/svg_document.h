// One SVG document held by a view: a private copy of its text and the document parsed from
// that copy, both owned for the view's lifetime, and the picture last drawn of it where the
// context keeps layers. Parsing happens once, at construction; a text that does not parse
// leaves no document, and drawing it draws nothing.
#pragma once

#include <memory>
#include <string>

#include "svg/svg_parser.h"
#include "toolkit/cdrawcontext.h"
#include "toolkit/cgraphicstransform.h"
#include "toolkit/crect.h"
#include "views/document_layer.h"

namespace tovrin {

class SvgDocument {
public:
    // Copies `text` (NUL-terminated; null counts as empty) and parses the copy in pixels at
    // 96 dots per inch.
    explicit SvgDocument(const char* text);
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The parsed document, or null when the text did not parse.
    const NSVGimage* image() const { return parsed.get(); }
    // drawSvg of this document (nothing when it did not parse), laid down from the kept
    // picture where the context keeps layers (DocumentLayer).
    void draw(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, bool stretch,
              const VSTGUI::CGraphicsTransform& transform) const;
    // Lets go of the kept picture.
    void dropPicture() const { layer.drop(); }
    // Whether a kept picture is held: draws at the geometry it was made for come from it.
    bool keepsPicture() const { return layer.holdsPicture(); }

private:
    struct Release {
        void operator()(NSVGimage* image) const { nsvgDelete(image); }
    };
    // Declared in this order so that the document is released before the text.
    std::string text;
    std::unique_ptr<NSVGimage, Release> parsed;
    // Drawing state kept for speed, not part of the document.
    mutable DocumentLayer layer;
};

// The rotation by `radians`, clockwise on screen (y grows downwards).
VSTGUI::CGraphicsTransform rotation(double radians);

} // namespace tovrin
