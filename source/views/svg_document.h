// One SVG document held by a view: a private copy of its text and the document parsed from
// that copy, both owned for the view's lifetime. Parsing happens once, at construction; a text
// that does not parse leaves no document, and drawing it draws nothing.
#pragma once

#include <memory>
#include <string>

#include "svg/svg_parser.h"
#include "toolkit/cdrawcontext.h"
#include "toolkit/cgraphicstransform.h"
#include "toolkit/crect.h"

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
    // drawSvg of this document (nothing when it did not parse).
    void draw(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, bool stretch,
              const VSTGUI::CGraphicsTransform& transform) const;

private:
    struct Release {
        void operator()(NSVGimage* image) const { nsvgDelete(image); }
    };
    // Declared in this order so that the document is released before the text.
    std::string text;
    std::unique_ptr<NSVGimage, Release> parsed;
};

// The rotation by `radians`, clockwise on screen (y grows downwards).
VSTGUI::CGraphicsTransform rotation(double radians);

} // namespace tovrin
