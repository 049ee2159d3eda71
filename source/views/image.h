// A passive view showing one SVG document, refitted to the view's size at every draw:
// stretched to fill it, or keeping the document's proportions, centred. No input, no value.
// Main (user-interface) thread only.
#pragma once

#include "toolkit/cview.h"
#include "views/svg_document.h"

namespace tovrin {

class Image : public VSTGUI::CView {
public:
    // Copies and parses `svgText` (NUL-terminated).
    Image(const VSTGUI::CRect& size, const char* svgText, bool stretch);

    // Draws the document into the view's rectangle, then marks the view drawn.
    void draw(VSTGUI::CDrawContext* context) override;
    // Draws the whole view, whatever the update rectangle.
    void drawRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;

protected:
    ~Image() override = default;

private:
    SvgDocument document;
    bool stretch;
};

} // namespace tovrin
