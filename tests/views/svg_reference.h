// Renders SVG documents two ways for comparison: with drawSvg into the offscreen context, and
// with rsvg-convert (an independent renderer) from the same text placed by the same fit and
// rotation written as SVG transforms. Linux only (the reference renderer is a Linux program).
#pragma once

#include <functional>
#include <string>
#include <vector>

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
// rsvg-convert's renderings of `text` (a page of width × height pixels) under each placement,
// made concurrently; the placed documents are written to `stem`-<placement>.svg and the
// pictures to `stem`-<placement>-rsvg.png. An empty picture for each that failed.
std::vector<Image> renderReferences(const std::string& text, float width, float height,
                                    const std::vector<Placement>& placements,
                                    const std::string& stem);
bool referenceRendererAvailable();

// Both editor sizes (164 × 286 and twice that), fitted and (unless `fittedOnly`) stretched,
// turned to each knob angle (−150°, −75°, 0°, 75°, 150°).
std::vector<Placement> editorPlacements(bool fittedOnly = false);

struct Limits {
    int tolerance = 32;    // per pixel, against the closest of the reference's 3 × 3 pixels
    int maxBadPixels = 8;  // pixels beyond the tolerance
    double maxMean = 0.25; // mean difference over the picture
};

struct Outcome {
    Placement placement;
    drawtest::Difference difference;
    bool withinLimits;
};

// drawSvg's rendering of `text` against the reference renderer's under each placement. For a
// placement outside the limits for which `held` is true, our picture and the failing pixels
// are saved beside the reference as `folder`/`name`-<placement>-ours.png and -failing.png.
// Empty when the document does not parse or the reference renderer failed.
std::vector<Outcome> compareWithReference(const std::string& name, const std::string& text,
                                          const std::vector<Placement>& placements,
                                          const Limits& limits, const std::string& folder,
                                          const std::function<bool(const Placement&)>& held);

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
