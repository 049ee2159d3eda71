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

namespace views_test {

using namespace VSTGUI;

namespace {

const char* const kRsvg = "/usr/bin/rsvg-convert";

// The document placed as drawSvg places it, written with SVG's own transforms: its page of
// `width` × `height` pixels scaled by (fx, fy), centred on the origin, turned, then moved to the
// surface's centre.
std::string placedDocument(const std::string& text, float width, float height, const Placement& p) {
    const double sx = double(p.width) / width, sy = double(p.height) / height;
    const double fx = p.stretch ? sx : std::min(sx, sy), fy = p.stretch ? sy : std::min(sx, sy);
    // The inner root takes the page size in pixels, so that its viewBox maps as it did alone.
    std::string inner = text.substr(text.find("<svg"));
    const std::size_t rootEnd = inner.find('>');
    std::string root = inner.substr(0, rootEnd);
    root = std::regex_replace(root, std::regex(R"(\s(width|height)\s*=\s*("[^"]*"|'[^']*'))"), "");
    std::ostringstream s;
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

CGraphicsTransform turn(double degrees) {
    const double a = degrees * M_PI / 180;
    return CGraphicsTransform(std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0);
}

Image renderOffscreen(const Placement& p, const std::function<void(CDrawContext*)>& draw,
                      const std::string& file) {
    auto offscreen = createOffscreenContext(p.width, p.height);
    if (!offscreen)
        return {};
    CDrawContext* context = offscreen->getDrawContext();
    context->beginDraw();
    draw(context);
    context->endDraw();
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
    return access(kRsvg, X_OK) == 0;
}

Image renderReference(const std::string& text, float width, float height, const Placement& p,
                      const std::string& stem) {
    std::ofstream(stem + ".svg") << placedDocument(text, width, height, p);
    const std::string command =
        std::string(kRsvg) + " -f png -d 96 -p 96 -o '" + stem + "-rsvg.png' '" + stem + ".svg'";
    if (std::system(command.c_str()) != 0)
        return {};
    Image image;
    if (!drawtest::readPNG(stem + "-rsvg.png", image))
        return {};
    return image;
}

ScratchFolder::ScratchFolder() {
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
