// Renders SVG documents two ways for comparison: with drawSvg into the offscreen context, and
// with rsvg-convert (an independent renderer) from the same text placed by the same fit and
// rotation written as SVG transforms. Linux only (the reference renderer is a Linux program).
#pragma once

#include <functional>
#include <string>

#include "../toolkit/platform/image_compare.h"
#include "parsed_svg.h"
#include "svg/svg_parser.h"
#include "toolkit/cdrawcontext.h"

namespace views_test {

// Pictures are 8-bit RGBA, not premultiplied, rows top to bottom.
using drawtest::Image;

// A surface of width × height pixels whose whole area is the target rectangle, the document
// fitted or stretched into it and turned clockwise by `degrees` about its centre.
struct Placement {
    int width, height;
    bool stretch;
    double degrees;
};

// "164x286-fitted-rot75".
std::string describe(const Placement& placement);

// The rotation drawSvg is given for `degrees` (clockwise on screen).
VSTGUI::CGraphicsTransform turn(double degrees);

// What `draw` paints on a transparent offscreen surface of the placement's size; also saved
// as PNG to `file` unless it is empty.
Image renderOffscreen(const Placement& placement,
                      const std::function<void(VSTGUI::CDrawContext*)>& draw,
                      const std::string& file = {});
// drawSvg's rendering of `image` under `placement` (saved as for renderOffscreen).
Image renderOurs(const NSVGimage& image, const Placement& placement, const std::string& file = {});
// rsvg-convert's rendering of `text` (a page of width × height pixels) under `placement`; the
// placed document is written to `stem`.svg and the picture to `stem`-rsvg.png. An empty
// picture on failure.
Image renderReference(const std::string& text, float width, float height,
                      const Placement& placement, const std::string& stem);
bool referenceRendererAvailable();

// A scratch folder, removed at the end unless the test failed.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return folder; }
    void keep() { kept = true; }

private:
    std::string folder;
    bool kept = false;
};

} // namespace views_test
