// drawSvg against an independent renderer: each document is drawn into the offscreen context,
// fitted or stretched and turned, and compared with what rsvg-convert renders from the same text
// placed by the same fit and rotation written as SVG transforms. Documents avoid what drawSvg
// deliberately draws differently: even-odd fills, element opacity, gradient strokes, line joins
// and miter limits other than the context's, and gradients whose matrix is not conformal, and
// bounding-box gradients (the parser takes the box after the shape's transform, and this
// version of the reference renderer takes it after the whole transform when it turns) (a
// linear gradient is laid out perpendicular to its direction in context space, a radial one as
// a circle).
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "svg/svg_parser.h"
#include "toolkit/platform/offscreen_context.h"
#include "views/draw_svg.h"

using namespace VSTGUI;

namespace {

const char* const kRsvg = "/usr/bin/rsvg-convert";

// Premultiplied RGBA, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct Placement {
    int width, height; // the surface; the rectangle is all of it
    bool stretch;
    double degrees;
};

std::string describe(const Placement& p) {
    std::ostringstream s;
    s << p.width << "x" << p.height << (p.stretch ? "-stretched" : "-fitted") << "-rot"
      << p.degrees;
    return s.str();
}

Pixels renderOurs(const NSVGimage& image, const Placement& p) {
    auto offscreen = createOffscreenContext(p.width, p.height);
    const double a = p.degrees * M_PI / 180;
    const CGraphicsTransform turn(std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0);
    CDrawContext* context = offscreen->getDrawContext();
    context->beginDraw();
    tovrin::drawSvg(context, &image, CRect(0, 0, p.width, p.height), p.stretch, &turn);
    context->endDraw();
    Pixels out{p.width, p.height, offscreen->readPixels()};
    for (std::size_t i = 0; i < out.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = static_cast<uint8_t>((out.rgba[i + c] * out.rgba[i + 3] + 127) / 255);
    return out;
}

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

struct Difference {
    double mean = 0; // mean over all pixels of the largest channel difference, 0 ... 255
    int worst = 0;   // the largest channel difference of any pixel no neighbour explains
    int bad = 0;     // pixels differing by more than the tolerance from all neighbours
};

// A pixel counts as bad only when it differs from the reference pixel at its place and at its
// eight neighbours: antialiased edges a fraction of a pixel apart do not count.
Difference compare(const Pixels& ours, const Pixels& reference, int tolerance, Pixels* marks) {
    Difference d;
    const auto at = [](const Pixels& p, int x, int y) { return &p.rgba[4 * (y * p.width + x)]; };
    const auto diff = [](const uint8_t* a, const uint8_t* b) {
        int m = 0;
        for (int c = 0; c < 4; ++c)
            m = std::max(m, std::abs(int(a[c]) - int(b[c])));
        return m;
    };
    *marks = ours;
    double sum = 0;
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

class DrawSvgOracle : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/draw_svg_oracle_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        ASSERT_EQ(0, access(kRsvg, X_OK)) << kRsvg << " is missing (Debian's librsvg2-bin)";
    }
    void TearDown() override {
        if (!HasFailure())
            std::system(("rm -rf '" + dir + "'").c_str());
        else
            std::printf("renderings and failing pixels kept in %s\n", dir.c_str());
    }

    // Compares one rendering; returns the difference.
    Difference check(const std::string& name, const std::string& text, const Placement& p) {
        const std::string label = name + "-" + describe(p);
        SCOPED_TRACE(label);
        std::unique_ptr<NSVGimage, void (*)(NSVGimage*)> image(nsvgParse(text.c_str(), "px", 96),
                                                               nsvgDelete);
        EXPECT_TRUE(image);
        if (!image)
            return {};
        const std::string svgFile = dir + "/" + label + ".svg";
        const std::string refFile = dir + "/" + label + "-rsvg.png";
        std::ofstream(svgFile) << placedDocument(text, image->width, image->height, p);
        const std::string command =
            std::string(kRsvg) + " -f png -d 96 -p 96 -o '" + refFile + "' '" + svgFile + "'";
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        const Pixels reference = loadPng(refFile);
        EXPECT_EQ(p.width, reference.width);
        EXPECT_EQ(p.height, reference.height);
        if (reference.width != p.width || reference.height != p.height)
            return {};
        const Pixels ours = renderOurs(*image, p);
        Pixels marks;
        const Difference d = compare(ours, reference, kTolerance, &marks);
        EXPECT_LE(d.mean, kMaxMean);
        EXPECT_LE(d.bad, kMaxBadPixels) << "worst " << d.worst;
        if (d.mean > kMaxMean || d.bad > kMaxBadPixels) {
            savePng(ours, dir + "/" + label + "-ours.png");
            savePng(marks, dir + "/" + label + "-failing.png");
        }
        return d;
    }

    // Every placement: both editor sizes, fitted and stretched, turned to each knob angle.
    void checkAll(const std::string& name, const std::string& text, bool stretched = true) {
        Difference total;
        for (const auto& [w, h] : {std::pair{164, 286}, std::pair{328, 572}})
            for (bool stretch : {false, stretched})
                for (double degrees : {-150., -75., 0., 75., 150.}) {
                    const Difference d = check(name, text, {w, h, stretch, degrees});
                    total.mean = std::max(total.mean, d.mean);
                    total.worst = std::max(total.worst, d.worst);
                    total.bad = std::max(total.bad, d.bad);
                }
        std::printf("%-12s largest mean difference %.3f, most bad pixels %d (worst %d)\n",
                    name.c_str(), total.mean, total.bad, total.worst);
    }

    static constexpr int kTolerance = 32;
    static constexpr int kMaxBadPixels = 8;
    static constexpr double kMaxMean = 0.25;
    std::string dir;
};

} // namespace

TEST_F(DrawSvgOracle, ColourFillsAndStrokes) {
    checkAll("colours", R"SVG(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="29.002mm" height="29.003mm" viewBox="0 0 29.002 29.003">
  <circle cx="14.5" cy="14.5" r="13" fill="#202020" stroke="#d4af37" stroke-width="0.8"/>
  <path d="M14.5 3 L16 14.5 L14.5 16 L13 14.5 Z" fill="#2050e0"/>
  <rect x="11" y="17" width="7" height="2" fill="#2050e0" stroke="#ffe000" stroke-width="0.3"/>
  <g transform="rotate(30 14.5 14.5)">
    <rect x="4" y="20" width="6" height="3" rx="1" fill="#40a040" fill-opacity="0.5"/>
  </g>
  <path d="M20 20 C24 18 26 24 22 26 S16 24 20 20 Z" fill="#a03020"/>
  <polyline points="3,10 6,6 9,10 12,6" fill="none" stroke="#ffffff" stroke-width="0.5"/>
</svg>)SVG");
}

// Stretching by unequal scales makes gradients non-conformal: fitted placements only.
TEST_F(DrawSvgOracle, LinearAndCircularRadialGradients) {
    checkAll("gradients", R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">
  <defs>
    <linearGradient id="across" gradientUnits="userSpaceOnUse" x1="0" y1="2" x2="6" y2="18">
      <stop offset="0" stop-color="#ff0000"/><stop offset="0.5" stop-color="#ffff00"/>
      <stop offset="1" stop-color="#0000ff" stop-opacity="0.6"/>
    </linearGradient>
    <linearGradient id="user" gradientUnits="userSpaceOnUse" x1="35" y1="5" x2="55" y2="15"
                    gradientTransform="rotate(-10 45 10)">
      <stop offset="0.2" stop-color="#000000"/><stop offset="0.8" stop-color="#00ff80"/>
    </linearGradient>
    <linearGradient id="turned" gradientUnits="userSpaceOnUse" x1="36" y1="24" x2="40" y2="36">
      <stop offset="0" stop-color="#ff00ff"/><stop offset="1" stop-color="#00c0c0"/>
    </linearGradient>
    <radialGradient id="round" gradientUnits="userSpaceOnUse" cx="15" cy="30" r="8">
      <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#804000"/>
    </radialGradient>
  </defs>
  <rect x="2" y="2" width="28" height="16" fill="url(#across)"/>
  <rect x="32" y="2" width="26" height="16" fill="url(#user)" stroke="#ffffff" stroke-width="1"/>
  <circle cx="15" cy="30" r="9" fill="url(#round)"/>
  <g transform="rotate(20 45 30)"><rect x="36" y="24" width="18" height="12" fill="url(#turned)"/></g>
</svg>)SVG",
             false);
}
