/*
 * Renders each placement of a document twice and compares the pictures. renderReferences wraps the
 * text with placedDocument in an outer SVG whose group transform repeats drawSvg's fit, centring
 * and rotation, runs every rsvg-convert process from one shell command, and reads the PNGs back.
 * renderOurs draws the parsed image through drawSvg into an offscreen context of the same size.
 * compareWithReference pairs the two pictures per placement against Limits and saves extra
 * pictures only for failing placements that `held` marks. ScratchFolder holds these files and
 * deletes them on destruction unless keep was called.
 */
#include "svg_reference.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "toolkit/platform/offscreen_context.h"
#include "views/draw_svg.h"
#include "views/svg_document.h"

namespace views_test {

using namespace VSTGUI;

namespace {

const char* const kRsvg = "/usr/bin/rsvg-convert";

// The document placed as drawSvg places it, written with SVG's own transforms: its page of
// `width` × `height` pixels scaled by (fx, fy), centred on the origin, turned, then moved to the
// surface's centre.
std::string placedDocument(const std::string& text, float width, float height, const Placement& p) {
    // Example: a 60 × 40 page on 164 × 286 gives sx ≈ 2.733 and sy = 7.15; fitted uses 2.733 for
    // both, drawing 164 × 109.3 and translating by (−82, −54.67), while stretched uses each factor
    // on its own axis.
    const double sx = double(p.width) / width, sy = double(p.height) / height;
    const double fx = p.stretch ? sx : std::min(sx, sy), fy = p.stretch ? sy : std::min(sx, sy);
    // The inner root takes the page size in pixels, so that its viewBox maps as it did alone.
    std::string inner = text.substr(text.find("<svg"));
    const std::size_t rootEnd = inner.find('>');
    std::string root = inner.substr(0, rootEnd);
    // Only the root's width and height attributes go; viewBox and the rest stay, and the page size
    // is written back in pixels below.
    root = std::regex_replace(root, std::regex(R"(\s(width|height)\s*=\s*("[^"]*"|'[^']*'))"), "");
    std::ostringstream s;
    // Seventeen significant digits, so each double in the transform is written without loss.
    s.precision(17);
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << p.width << "' height='" << p.height
      << "'><g transform='translate(" << p.width / 2. << " " << p.height / 2. << ") rotate("
      << p.degrees << ") translate(" << -width * fx / 2 << " " << -height * fy / 2 << ") scale("
      << fx << " " << fy << ")'>" << root << " width='" << width << "' height='" << height
      << "' overflow='visible'" << inner.substr(rootEnd) << "</g></svg>";
    return s.str();
}

} // namespace

std::string describe(const Placement& p) {
    std::ostringstream s;
    s << p.width << "x" << p.height << (p.stretch ? "-stretched" : "-fitted") << "-rot"
      << p.degrees;
    return s.str();
}

// The factor is π/180, turning degrees into the radians that rotation takes.
CGraphicsTransform turn(double degrees) {
    return tovrin::rotation(degrees * 0.017453292519943295);
}

Image renderOffscreen(const Placement& p, const std::function<void(CDrawContext*)>& draw,
                      const std::string& file) {
    auto offscreen = createOffscreenContext(p.width, p.height);
    // An empty Image when no offscreen context can be made; callers detect this by its size.
    if (!offscreen)
        return {};
    CDrawContext* context = offscreen->getDrawContext();
    context->beginDraw();
    draw(context);
    context->endDraw();
    // The PNG is saved only after endDraw, so it holds the finished drawing.
    if (!file.empty())
        offscreen->savePNG(file);
    return Image{p.width, p.height, offscreen->readPixels()};
}

Image renderOurs(const NSVGimage& image, const Placement& p, const std::string& file) {
    const CGraphicsTransform turned = turn(p.degrees);
    return renderOffscreen(
        p,
        [&](CDrawContext* context) {
            tovrin::drawSvg(context, &image, CRect(0, 0, p.width, p.height), p.stretch, &turned);
        },
        file);
}

bool referenceRendererAvailable() {
    // Checks only that the fixed path exists and is executable, not that it renders.
    return access(kRsvg, X_OK) == 0;
}

std::vector<Image> renderReferences(const std::string& text, float width, float height,
                                    const std::vector<Placement>& placements,
                                    const std::string& stem) {
    // All renderings run at once: the renderer's start-up dominates for small pictures.
    std::string command = "(";
    // The command takes the form "( rsvg … & rsvg … & wait)": each renderer runs in the background
    // and the bare wait joins them all.
    for (const Placement& p : placements) {
        const std::string file = stem + "-" + describe(p);
        std::ofstream(file + ".svg") << placedDocument(text, width, height, p);
        // 96 dpi for both -d and -p matches the 96 dpi that parseSvg uses, so pixel units agree.
        command += std::string(kRsvg) + " -f png -d 96 -p 96 -o '" + file + "-rsvg.png' '" + file +
                   ".svg' & ";
    }
    command += "wait)";
    std::vector<Image> images(placements.size());
    // A bare wait returns zero, so a single renderer's failure usually shows up below as an
    // unreadable PNG, not here; if the shell itself fails, every picture stays empty.
    if (std::system(command.c_str()) != 0)
        return images;
    for (std::size_t i = 0; i < placements.size(); ++i)
        if (!drawtest::readPNG(stem + "-" + describe(placements[i]) + "-rsvg.png", images[i]))
            images[i] = {};
    return images;
}

std::vector<Placement> editorPlacements(bool fittedOnly) {
    std::vector<Placement> placements;
    // Twenty placements (2 sizes × 2 fits × 5 angles), or ten when fittedOnly.
    for (const auto& [w, h] : {std::pair{164, 286}, std::pair{328, 572}})
        for (bool stretch : {false, true})
            for (double degrees : {-150., -75., 0., 75., 150.})
                if (!(stretch && fittedOnly))
                    placements.push_back({w, h, stretch, degrees});
    return placements;
}

std::vector<Outcome> compareWithReference(const std::string& name, const std::string& text,
                                          const std::vector<Placement>& placements,
                                          const Limits& limits, const std::string& folder,
                                          const std::function<bool(const Placement&)>& held) {
    const ParsedImage image = parseSvg(text);
    if (!image)
        return {};
    const std::string stem = folder + "/" + name;
    const std::vector<Image> references =
        renderReferences(text, image->width, image->height, placements, stem);
    std::vector<Outcome> outcomes;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        // Any reference of the wrong size, including the empty picture of a failed rendering,
        // discards every outcome, so callers see an empty result.
        if (references[i].width != p.width || references[i].height != p.height)
            return {};
        const Image ours = renderOurs(*image, p);
        const drawtest::Difference d = drawtest::compare(ours, references[i], limits.tolerance);
        const bool within = d.mean <= limits.maxMean && d.badPixels <= limits.maxBadPixels;
        // Extra files are written only for placements outside the limits that the caller holds to
        // them; ours is rendered again so that it can be saved as PNG.
        if (!within && held(p)) {
            const std::string file = stem + "-" + describe(p);
            renderOurs(*image, p, file + "-ours.png");
            drawtest::saveDifference(ours, references[i], file + "-failing.png");
        }
        outcomes.push_back({p, d, within});
    }
    return outcomes;
}

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the XXXXXX in place; if it fails, folder stays empty and the destructor
    // does nothing.
    char pattern[] = "/tmp/tovrin_views_XXXXXX";
    if (mkdtemp(pattern))
        folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (folder.empty())
        return;
    if (kept)
        std::printf("renderings and failing pixels kept in %s\n", folder.c_str());
    else
        std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace views_test
