// Renders SVG documents two ways for comparison: with drawSvg into the offscreen context, and
// with rsvg-convert (an independent renderer) from the same text placed by the same fit and
// rotation written as SVG transforms. Linux only (the reference renderer is a Linux program).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parsed_svg.h"
#include "svg/svg_parser.h"
#include "toolkit/cdrawcontext.h"

namespace views_test {

// Premultiplied RGBA, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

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

// What `draw` paints on a transparent offscreen surface of the placement's size.
Pixels renderOffscreen(const Placement& placement,
                       const std::function<void(VSTGUI::CDrawContext*)>& draw);
// drawSvg's rendering of `image` under `placement`.
Pixels renderOurs(const NSVGimage& image, const Placement& placement);
// rsvg-convert's rendering of `text` (a page of width × height pixels) under `placement`; the
// placed document is written to `stem`.svg and the picture to `stem`-rsvg.png. Empty pixels on
// failure.
Pixels renderReference(const std::string& text, float width, float height,
                       const Placement& placement, const std::string& stem);
bool referenceRendererAvailable();

void savePng(const Pixels& pixels, const std::string& file);

struct Difference {
    double mean = 0; // mean over all pixels of the largest channel difference, 0 ... 255
    int worst = 0;   // the largest channel difference of a bad pixel
    int bad = 0;     // pixels differing by more than the tolerance from all neighbours
};

// A pixel counts as bad only when it differs from the reference pixel at its place and at its
// eight neighbours: antialiased edges a fraction of a pixel apart do not count. `marks`, when
// given, becomes a dimmed copy of `ours` with the bad pixels in red.
Difference compare(const Pixels& ours, const Pixels& reference, int tolerance,
                   Pixels* marks = nullptr);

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
