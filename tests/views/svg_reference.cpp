#include "svg_reference.h"

#include <cairo.h>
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

Pixels loadPng(const std::string& file) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    Pixels out;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        out.width = cairo_image_surface_get_width(surface);
        out.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, data + y * stride + 4 * x, 4);
                out.rgba.insert(out.rgba.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8),
                                                 uint8_t(pixel), uint8_t(pixel >> 24)});
            }
    }
    cairo_surface_destroy(surface);
    return out;
}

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

Pixels renderOffscreen(const Placement& p, const std::function<void(CDrawContext*)>& draw) {
    auto offscreen = createOffscreenContext(p.width, p.height);
    if (!offscreen)
        return {};
    CDrawContext* context = offscreen->getDrawContext();
    context->beginDraw();
    draw(context);
    context->endDraw();
    Pixels out{p.width, p.height, offscreen->readPixels()};
    for (std::size_t i = 0; i < out.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = static_cast<uint8_t>((out.rgba[i + c] * out.rgba[i + 3] + 127) / 255);
    return out;
}

Pixels renderOurs(const NSVGimage& image, const Placement& p) {
    const CGraphicsTransform turned = turn(p.degrees);
    return renderOffscreen(p, [&](CDrawContext* context) {
        tovrin::drawSvg(context, &image, CRect(0, 0, p.width, p.height), p.stretch, &turned);
    });
}

bool referenceRendererAvailable() {
    return access(kRsvg, X_OK) == 0;
}

Pixels renderReference(const std::string& text, float width, float height, const Placement& p,
                       const std::string& stem) {
    std::ofstream(stem + ".svg") << placedDocument(text, width, height, p);
    const std::string command =
        std::string(kRsvg) + " -f png -d 96 -p 96 -o '" + stem + "-rsvg.png' '" + stem + ".svg'";
    if (std::system(command.c_str()) != 0)
        return {};
    return loadPng(stem + "-rsvg.png");
}

void savePng(const Pixels& pixels, const std::string& file) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const uint8_t* p = &pixels.rgba[4 * (y * pixels.width + x)];
            const uint32_t pixel =
                uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            std::memcpy(data + y * stride + 4 * x, &pixel, 4);
        }
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
}

Difference compare(const Pixels& ours, const Pixels& reference, int tolerance, Pixels* marks) {
    Difference d;
    const auto at = [](const Pixels& p, int x, int y) { return &p.rgba[4 * (y * p.width + x)]; };
    const auto diff = [](const uint8_t* a, const uint8_t* b) {
        int m = 0;
        for (int c = 0; c < 4; ++c)
            m = std::max(m, std::abs(int(a[c]) - int(b[c])));
        return m;
    };
    Pixels scratch;
    if (!marks)
        marks = &scratch;
    *marks = ours;
    double sum = 0;
    if (ours.width != reference.width || ours.height != reference.height) {
        d.mean = d.worst = 255;
        d.bad = ours.width * ours.height;
        return d;
    }
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            const int same = diff(at(ours, x, y), at(reference, x, y));
            sum += same;
            int best = same;
            for (int dy = -1; dy <= 1 && best > tolerance; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < ours.width && ny < ours.height)
                        best = std::min(best, diff(at(ours, x, y), at(reference, nx, ny)));
                }
            uint8_t* mark = &marks->rgba[4 * (y * ours.width + x)];
            if (best > tolerance) {
                ++d.bad;
                d.worst = std::max(d.worst, best);
                mark[0] = mark[3] = 255;
                mark[1] = mark[2] = 0;
            } else {
                for (int c = 0; c < 4; ++c)
                    mark[c] /= 4;
            }
        }
    d.mean = sum / (double(ours.width) * ours.height);
    return d;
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
