// An independent oracle for the parser: each document is parsed, its shapes are filled and stroked
// with Cairo exactly as the parsed data says, and the pixels are compared with what librsvg
// (rsvg-convert) renders from the same text. The two renderings may differ only by antialiasing.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "svg_test_util.h"

using namespace svgtest;

namespace {

// Fixed path of the reference renderer; check asserts that it is executable before using it.
const char* const kRsvg = "/usr/bin/rsvg-convert";

// Colours are packed with red in the low byte and alpha in the high byte: 0xFF0000FF unpacks to
// opaque red (1, 0, 0, 1).
void setColor(cairo_t* cr, unsigned c) {
    cairo_set_source_rgba(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                          ((c >> 16) & 0xFF) / 255.0, ((c >> 24) & 0xFF) / 255.0);
}

// Sets the paint as the source; false for no paint.
bool setPaint(cairo_t* cr, const NSVGpaint& paint) {
    // A flat colour needs no pattern and is set directly.
    if (paint.type == NSVG_PAINT_COLOR) {
        setColor(cr, paint.color);
        return true;
    }
    // Paint that is neither a colour nor a gradient, such as none, returns false, so renderParsed
    // skips that fill or stroke entirely.
    if (paint.type != NSVG_PAINT_LINEAR_GRADIENT && paint.type != NSVG_PAINT_RADIAL_GRADIENT)
        return false;
    const NSVGgradient* g = paint.gradient;
    // The gradient is built in a unit space: a linear one runs along y from 0 to 1, and a radial
    // one spreads from a circle of radius 0 at the focus (fx, fy) to a circle of radius 1 about
    // the origin. The matrix set below brings user coordinates into that space.
    cairo_pattern_t* pattern = paint.type == NSVG_PAINT_LINEAR_GRADIENT
                                   ? cairo_pattern_create_linear(0, 0, 0, 1)
                                   : cairo_pattern_create_radial(g->fx, g->fy, 0, 0, 0, 1);
    // Stops are added in the parser's order, with their offsets unchanged and colours unpacked as
    // setColor does.
    for (int i = 0; i < g->nstops; ++i) {
        unsigned c = g->stops[i].color;
        cairo_pattern_add_color_stop_rgba(pattern, g->stops[i].offset, (c & 0xFF) / 255.0,
                                          ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0,
                                          ((c >> 24) & 0xFF) / 255.0);
    }
    // Reflect and repeat map to Cairo's extend modes of the same name, and every other spread pads
    // with the end colours.
    cairo_pattern_set_extend(pattern, g->spread == NSVG_SPREAD_REFLECT  ? CAIRO_EXTEND_REFLECT
                                      : g->spread == NSVG_SPREAD_REPEAT ? CAIRO_EXTEND_REPEAT
                                                                        : CAIRO_EXTEND_PAD);
    // Cairo's pattern matrix maps user space to pattern space: exactly the parser's xform.
    cairo_matrix_t m;
    // cairo_matrix_init takes xx, yx, xy, yy, x0, y0, which is the order of the six xform entries.
    cairo_matrix_init(&m, g->xform[0], g->xform[1], g->xform[2], g->xform[3], g->xform[4],
                      g->xform[5]);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    // cairo_set_source keeps its own reference, so the pattern survives this destroy for as long
    // as the context uses it.
    cairo_pattern_destroy(pattern);
    return true;
}

// Draws the shapes in list order onto a transparent ARGB32 surface, filling before stroking as SVG
// paints them. The caller owns the returned surface and must destroy it.
cairo_surface_t* renderParsed(const NSVGimage* image, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    for (const NSVGshape* s = image->shapes; s; s = s->next) {
        // A shape with opacity below 1 is drawn into a group and then painted with that alpha, so
        // where its fill and stroke overlap they fade together, rather than the stroke's faded
        // colour showing the fill through it.
        bool group = s->opacity < 1;
        if (group)
            cairo_push_group(cr);
        // Starts each shape with an empty path, so no segments carry over from the previous one.
        cairo_new_path(cr);
        for (const NSVGpath* p = s->paths; p; p = p->next) {
            // Each path is a start point followed by cubic segments of three points each, with x
            // and y interleaved in pts. With npts = 7 the loop runs for i = 1 and i = 4 and draws
            // two curves, from points 1–3 and points 4–6.
            cairo_move_to(cr, p->pts[0], p->pts[1]);
            for (int i = 1; i + 2 < p->npts; i += 3)
                cairo_curve_to(cr, p->pts[2 * i], p->pts[2 * i + 1], p->pts[2 * i + 2],
                               p->pts[2 * i + 3], p->pts[2 * i + 4], p->pts[2 * i + 5]);
            if (p->closed)
                cairo_close_path(cr);
        }
        // The path is preserved after filling so the stroke below can reuse it.
        if (setPaint(cr, s->fill)) {
            cairo_set_fill_rule(cr, s->fillRule == NSVG_FILLRULE_EVENODD ? CAIRO_FILL_RULE_EVEN_ODD
                                                                         : CAIRO_FILL_RULE_WINDING);
            cairo_fill_preserve(cr);
        }
        // The pen settings are applied only when there is a stroke, and each unknown join or cap
        // falls back to miter or butt.
        if (setPaint(cr, s->stroke)) {
            cairo_set_line_width(cr, s->strokeWidth);
            cairo_set_line_join(cr, s->strokeLineJoin == NSVG_JOIN_ROUND   ? CAIRO_LINE_JOIN_ROUND
                                    : s->strokeLineJoin == NSVG_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                                           : CAIRO_LINE_JOIN_MITER);
            cairo_set_line_cap(cr, s->strokeLineCap == NSVG_CAP_ROUND    ? CAIRO_LINE_CAP_ROUND
                                   : s->strokeLineCap == NSVG_CAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                                         : CAIRO_LINE_CAP_BUTT);
            cairo_set_miter_limit(cr, s->miterLimit);
            // Cairo takes the dash lengths as doubles, so they are copied out of the shape. A
            // count of zero turns dashing off.
            double dashes[8];
            for (int i = 0; i < s->strokeDashCount; ++i)
                dashes[i] = s->strokeDashArray[i];
            cairo_set_dash(cr, dashes, s->strokeDashCount, s->strokeDashOffset);
            cairo_stroke_preserve(cr);
        }
        // Both paint calls kept the path, so it is cleared here before the group is closed or the
        // next shape begins.
        cairo_new_path(cr);
        if (group) {
            // The group becomes the source and is composited at the shape's opacity.
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, s->opacity);
        }
    }
    cairo_destroy(cr);
    // Flushing makes the drawn pixels visible to direct reads of the surface data, which compare
    // performs.
    cairo_surface_flush(surface);
    return surface;
}

// Largest absolute difference over the four bytes of a pixel. Both surfaces share the same
// premultiplied layout, so the byte order does not matter. For example, (10, 20, 30, 255) against
// (12, 15, 30, 250) gives 5.
int channelDiff(const unsigned char* a, const unsigned char* b) {
    int d = 0;
    for (int c = 0; c < 4; ++c)
        d = std::max(d, std::abs(int(a[c]) - int(b[c])));
    return d;
}

// Summary of one comparison, printed by check and tested against its limits.
struct Comparison {
    int width = 0, height = 0;
    int badPixels = 0;   // pixels that no neighbour of the reference matches
    int worst = 0;       // their largest difference
    double meanDiff = 0; // mean per-pixel difference, in 0 ... 255
};

// A pixel is bad when it differs from the reference pixel at the same place and from its eight
// neighbours by more than `tolerance`: edges placed a fraction of a pixel apart do not count.
Comparison compare(cairo_surface_t* ours, cairo_surface_t* reference, int tolerance) {
    // The size is taken from our surface. check has already asserted that the reference has the
    // same size, so the same x and y are valid in both.
    Comparison r;
    r.width = cairo_image_surface_get_width(ours);
    r.height = cairo_image_surface_get_height(ours);
    int strideA = cairo_image_surface_get_stride(ours);
    int strideB = cairo_image_surface_get_stride(reference);
    const unsigned char* a = cairo_image_surface_get_data(ours);
    const unsigned char* b = cairo_image_surface_get_data(reference);
    double sum = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            // Pixels are 4 bytes each, and a row starts stride bytes after the one before it; the
            // stride can exceed 4 × width.
            const unsigned char* pa = a + y * strideA + 4 * x;
            int same = channelDiff(pa, b + y * strideB + 4 * x);
            // The mean uses the difference at the same place only, so edges that are merely
            // shifted still raise it, even though they are not counted as bad.
            sum += same;
            int best = same;
            // The search stops early once a match within tolerance is found, and that check runs
            // only between rows of neighbours. The centre is visited again at dx = dy = 0, which
            // cannot lower best below same.
            for (int dy = -1; dy <= 1 && best > tolerance; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // Neighbours outside the image are skipped, so edge and corner pixels have
                    // fewer candidates.
                    if (nx < 0 || ny < 0 || nx >= r.width || ny >= r.height)
                        continue;
                    best = std::min(best, channelDiff(pa, b + ny * strideB + 4 * nx));
                }
            if (best > tolerance) {
                ++r.badPixels;
                r.worst = std::max(r.worst, best);
            }
        }
    }
    // Mean of the same-place differences over every pixel, on the 0–255 scale.
    r.meanDiff = sum / (r.width * r.height);
    return r;
}

// Each test gets its own temporary directory, which holds the SVG text, the rsvg-convert PNG and
// our PNG for every case it checks.
class SvgOracle : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array, not a string
        // literal.
        char pattern[] = "/tmp/svg_oracle_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override {
        // After a passing test the directory is removed. After a failure it is kept and its path
        // printed, so both renderings can be compared by eye.
        if (!HasFailure())
            std::system(("rm -rf '" + dir_ + "'").c_str());
        else
            std::printf("renderings kept in %s\n", dir_.c_str());
    }

    // Renders `text` both ways and checks that they agree.
    void check(const std::string& name, const std::string& text) {
        // Failures inside check report the case name, because one test calls check several times.
        SCOPED_TRACE(name);
        std::string svgFile = dir_ + "/" + name + ".svg";
        std::string refFile = dir_ + "/" + name + "-rsvg.png";
        std::string ourFile = dir_ + "/" + name + "-ours.png";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before rsvg-convert reads it.
        std::ofstream(svgFile) << text;
        ASSERT_EQ(0, access(kRsvg, X_OK)) << kRsvg << " is missing (Debian's librsvg2-bin)";
        // Renders at 96 dpi horizontally and vertically, so millimetre sizes become pixels at 96
        // per 25.4 mm; the 25.4mm knob is therefore 96 px.
        std::string cmd =
            std::string(kRsvg) + " -f png -d 96 -p 96 -o '" + refFile + "' '" + svgFile + "'";
        ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
        // A missing or unreadable PNG gives a surface in an error state, which the status
        // assertion catches.
        cairo_surface_t* reference = cairo_image_surface_create_from_png(refFile.c_str());
        ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(reference));

        Image image = parse(text);
        ASSERT_TRUE(image);
        // An empty string means every structural invariant holds; otherwise it names the broken
        // one.
        EXPECT_EQ("", checkInvariants(image.get()));
        // The parsed size, rounded up, must equal the reference PNG's size. Otherwise compare
        // would step beyond the smaller image.
        int width = static_cast<int>(std::ceil(image->width));
        int height = static_cast<int>(std::ceil(image->height));
        ASSERT_EQ(cairo_image_surface_get_width(reference), width);
        ASSERT_EQ(cairo_image_surface_get_height(reference), height);
        cairo_surface_t* ours = renderParsed(image.get(), width, height);
        // Written unconditionally, so it sits next to the reference in the kept directory whenever
        // a case fails.
        cairo_surface_write_to_png(ours, ourFile.c_str());

        // Passing needs at most kMaxBadPixels pixels with no match within kTolerance, and a mean
        // same-place difference of at most kMaxMeanDiff.
        Comparison c = compare(ours, reference, kTolerance);
        // Printed for every case, passing or not, so small drifts can be seen before they reach
        // the limits.
        std::printf("%-18s %3dx%-3d bad pixels %d (worst %d), mean difference %.3f\n", name.c_str(),
                    c.width, c.height, c.badPixels, c.worst, c.meanDiff);
        EXPECT_LE(c.badPixels, kMaxBadPixels);
        EXPECT_LE(c.meanDiff, kMaxMeanDiff);
        cairo_surface_destroy(ours);
        cairo_surface_destroy(reference);
    }

    // Channel difference, out of 255, that still counts as a match. It is wide enough for
    // differing antialiasing along an edge, but a different colour or a shape out of place exceeds
    // it.
    static constexpr int kTolerance = 24;
    static constexpr int kMaxBadPixels = 4;
    static constexpr double kMaxMeanDiff = 1.0;
    std::string dir_;
};

// Every basic element, including rounded corners with one radius, with both radii, and with rx
// larger than half the width.
TEST_F(SvgOracle, BasicShapes) {
    check("shapes", R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">
  <rect x="5" y="5" width="30" height="20" fill="#c33"/>
  <rect x="40" y="5" width="30" height="20" rx="6" ry="4" fill="teal"/>
  <rect x="75" y="45" width="40" height="30" rx="30" fill="gold"/>
  <circle cx="90" cy="15" r="10" fill="rgb(20%,40%,80%)"/>
  <ellipse cx="20" cy="50" rx="15" ry="8" fill="orange"/>
  <line x1="40" y1="40" x2="70" y2="70" stroke="black" stroke-width="3"/>
  <polyline points="75,30 85,40 95,30 105,40" fill="none" stroke="purple" stroke-width="2"/>
  <polygon points="40,75 50,60 60,75" fill="green"/>
</svg>)SVG");
}

// Absolute and relative forms of every path command: smooth cubic and quadratic reflection, arcs
// with all flag combinations and rotated radii, implicit repeated line coordinates, several
// subpaths, and an even-odd hole.
TEST_F(SvgOracle, PathCommands) {
    check("paths", R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">
  <path d="M10 10 h30 v30 h-30 z m5 5 v20 h20 v-20 z" fill="#248" fill-rule="evenodd"/>
  <path d="M50 10 C60 0 80 20 90 10 S110 30 100 40 Q90 50 80 40 T60 40 Z" fill="#a52"/>
  <path d="M10 60 A20 10 30 0 1 50 70 A10 10 0 1 0 30 90 a5 8 -20 1 1 -10 10 z" fill="#393"/>
  <path d="m60 60 l10 0 0 10 -10 0z m20 0 l10 0 0 10 -10 0 z" fill="#639"/>
  <path d="M60 85 a20 20 0 0 0 40 0 a10 15 45 0 1 -20 20" fill="none" stroke="#000" stroke-width="2"/>
  <path d="M100 50 a3 3 0 1 1 10 0 a30 2 0 0 1 -10 0" fill="#c0c"/>
</svg>)SVG");
}

// Nested group transforms combined with element transforms, including rotate about a point, skews
// and a full matrix.
TEST_F(SvgOracle, Transforms) {
    check("transforms", R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">
  <g transform="translate(60 60) rotate(30)">
    <rect x="-20" y="-10" width="40" height="20" fill="#37c"/>
    <g transform="scale(0.5) skewX(20)"><rect x="0" y="30" width="40" height="40" fill="#c73"/></g>
  </g>
  <rect transform="matrix(0.8 0.3 -0.2 0.9 10 5)" width="30" height="20" fill="#7c3"/>
  <circle transform="rotate(45 100 100) translate(0 -10)" cx="100" cy="100" r="8" fill="#c3c"/>
  <path transform="skewY(15)" d="M10 80 h30 v20 h-30z" fill="#3cc" stroke="#000" stroke-width="2"/>
</svg>)SVG");
}

TEST_F(SvgOracle, ViewBoxesAndUnits) {
    // Shared content closing each document below. It spans 0..40 × 0..20, so the viewBox cases
    // differ only in how it is mapped.
    const std::string body = R"SVG(
  <rect x="0" y="0" width="40" height="20" fill="#8ac"/>
  <circle cx="10" cy="10" r="8" fill="#a33"/>
  <path d="M20 2 L38 18 M20 18 L38 2" stroke="#000" stroke-width="2"/>
</svg>)SVG";
    const std::string head = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" )SVG";
    // A viewBox starting at (-5, -5) shifts the content right and down by 5 units, scaled by 2
    // (100/50 and 60/30).
    check("viewbox-offset", head + R"(width="100" height="60" viewBox="-5 -5 50 30">)" + body);
    // Meet takes the smaller scale, min(100/40, 100/20) = 2.5, so the 100 × 50 result is centred
    // vertically, 25 px from the top.
    check("viewbox-meet", head + R"(width="100" height="100" viewBox="0 0 40 20">)" + body);
    // Slice takes the larger scale, max(60/40, 100/20) = 5, making the content 200 px wide. xMax
    // aligns its right edge, so it starts at x = 60 − 200 = −140 and is cropped.
    check(
        "viewbox-slice",
        head +
            R"(width="60" height="100" viewBox="0 0 40 20" preserveAspectRatio="xMaxYMin slice">)" +
            body);
    // A stroke under unequal scales would need an elliptical pen, which a single stroke width
    // cannot describe: this one is filled only.
    check(
        "viewbox-none",
        head + R"(width="60" height="100" viewBox="0 0 40 20" preserveAspectRatio="none">)" +
            R"SVG(<rect width="40" height="20" fill="#8ac"/><circle cx="10" cy="10" r="8" fill="#a33"/>
  <path d="M20 2 L38 18 L20 18z" fill="#000"/></svg>)SVG");
    // At 96 dpi, 50.8 mm × 25.4 mm is 192 × 96 px, so the 40 × 20 viewBox scales by 4.8 in both
    // directions.
    check("millimetres", head + R"(width="50.8mm" height="25.4mm" viewBox="0 0 40 20">)" + body);
}

TEST_F(SvgOracle, NamedColoursAndOpacity) {
    // Every name is drawn as a 10 px swatch, so a colour the parser misreads differs over a whole
    // block and cannot pass as an edge.
    static const char* const names[] = {"aliceblue",
                                        "antiquewhite",
                                        "aqua",
                                        "aquamarine",
                                        "azure",
                                        "beige",
                                        "bisque",
                                        "black",
                                        "blanchedalmond",
                                        "blue",
                                        "blueviolet",
                                        "brown",
                                        "burlywood",
                                        "cadetblue",
                                        "chartreuse",
                                        "chocolate",
                                        "coral",
                                        "cornflowerblue",
                                        "cornsilk",
                                        "crimson",
                                        "cyan",
                                        "darkblue",
                                        "darkcyan",
                                        "darkgoldenrod",
                                        "darkgray",
                                        "darkgreen",
                                        "darkgrey",
                                        "darkkhaki",
                                        "darkmagenta",
                                        "darkolivegreen",
                                        "darkorange",
                                        "darkorchid",
                                        "darkred",
                                        "darksalmon",
                                        "darkseagreen",
                                        "darkslateblue",
                                        "darkslategray",
                                        "darkslategrey",
                                        "darkturquoise",
                                        "darkviolet",
                                        "deeppink",
                                        "deepskyblue",
                                        "dimgray",
                                        "dimgrey",
                                        "dodgerblue",
                                        "firebrick",
                                        "floralwhite",
                                        "forestgreen",
                                        "fuchsia",
                                        "gainsboro",
                                        "ghostwhite",
                                        "gold",
                                        "goldenrod",
                                        "gray",
                                        "green",
                                        "greenyellow",
                                        "grey",
                                        "honeydew",
                                        "hotpink",
                                        "indianred",
                                        "indigo",
                                        "ivory",
                                        "khaki",
                                        "lavender",
                                        "lavenderblush",
                                        "lawngreen",
                                        "lemonchiffon",
                                        "lightblue",
                                        "lightcoral",
                                        "lightcyan",
                                        "lightgoldenrodyellow",
                                        "lightgray",
                                        "lightgreen",
                                        "lightgrey",
                                        "lightpink",
                                        "lightsalmon",
                                        "lightseagreen",
                                        "lightskyblue",
                                        "lightslategray",
                                        "lightslategrey",
                                        "lightsteelblue",
                                        "lightyellow",
                                        "lime",
                                        "limegreen",
                                        "linen",
                                        "magenta",
                                        "maroon",
                                        "mediumaquamarine",
                                        "mediumblue",
                                        "mediumorchid",
                                        "mediumpurple",
                                        "mediumseagreen",
                                        "mediumslateblue",
                                        "mediumspringgreen",
                                        "mediumturquoise",
                                        "mediumvioletred",
                                        "midnightblue",
                                        "mintcream",
                                        "mistyrose",
                                        "moccasin",
                                        "navajowhite",
                                        "navy",
                                        "oldlace",
                                        "olive",
                                        "olivedrab",
                                        "orange",
                                        "orangered",
                                        "orchid",
                                        "palegoldenrod",
                                        "palegreen",
                                        "paleturquoise",
                                        "palevioletred",
                                        "papayawhip",
                                        "peachpuff",
                                        "peru",
                                        "pink",
                                        "plum",
                                        "powderblue",
                                        "purple",
                                        "rebeccapurple",
                                        "red",
                                        "rosybrown",
                                        "royalblue",
                                        "saddlebrown",
                                        "salmon",
                                        "sandybrown",
                                        "seagreen",
                                        "seashell",
                                        "sienna",
                                        "silver",
                                        "skyblue",
                                        "slateblue",
                                        "slategray",
                                        "slategrey",
                                        "snow",
                                        "springgreen",
                                        "steelblue",
                                        "tan",
                                        "teal",
                                        "thistle",
                                        "tomato",
                                        "turquoise",
                                        "violet",
                                        "wheat",
                                        "white",
                                        "whitesmoke",
                                        "yellow",
                                        "yellowgreen"};
    // The swatches fill rows of 16 across the 160 px width, and the opacity cases start at y = 100
    // below them.
    std::string text = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="140">)SVG";
    int i = 0;
    for (const char* name : names) {
        // Swatch i is at column i % 16 and row i / 16: i = 17 is at (10, 10).
        text += "<rect x='" + std::to_string(i % 16 * 10) + "' y='" + std::to_string(i / 16 * 10) +
                "' width='10' height='10' fill='" + name + "'/>";
        ++i;
    }
    // Fill opacity alone; element opacity over a fill and a half-transparent stroke; group opacity
    // with an inherited fill and a style override; and currentColor taken from an ancestor's
    // color.
    text += R"SVG(
  <rect x="0" y="100" width="30" height="30" fill="#f00" fill-opacity="0.4"/>
  <rect x="35" y="100" width="30" height="30" fill="#00f" stroke="#0a0" stroke-width="6"
        stroke-opacity="0.5" opacity="0.6"/>
  <g opacity="0.5" fill="#840"><rect x="75" y="100" width="20" height="30"/>
    <rect x="100" y="100" width="20" height="30" style="fill:#048;fill-opacity:.5"/></g>
  <g color="#0c8"><rect x="125" y="100" width="30" height="30" fill="currentColor"/></g>
</svg>)SVG";
    // All the swatches and opacity cases are compared as one image.
    check("colours", text);
}

// Bounding-box gradients are only used on elements without rotation or skew here: librsvg 2.54
// measures the box of a turned element as the box of its turned box, larger than the element's own
// box that SVG prescribes (and that this parser uses).
TEST_F(SvgOracle, LinearGradients) {
    // Stops with a colour and opacity, href inheritance with reflect and repeat spreads, a
    // user-space gradient with its own transform, and a bounding-box gradient under a group scale.
    check(
        "linear",
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="160" height="120">
  <defs>
    <linearGradient id="a"><stop offset="0" stop-color="#f00"/><stop offset="0.5" stop-color="#ff0"/>
      <stop offset="1" stop-color="#00f" stop-opacity="0.5"/></linearGradient>
    <linearGradient id="b" x1="0" y1="0" x2="0.3" y2="0.3" spreadMethod="reflect" xlink:href="#a"/>
    <linearGradient id="c" x1="0" y1="0" x2="0.3" y2="0" spreadMethod="repeat" xlink:href="#a"/>
    <linearGradient id="d" gradientUnits="userSpaceOnUse" x1="0" y1="70" x2="0" y2="110"
        gradientTransform="rotate(20 40 90)">
      <stop offset="0.1" style="stop-color:#0a0"/><stop offset="0.9" stop-color="#fff"/></linearGradient>
  </defs>
  <rect x="5" y="5" width="70" height="50" fill="url(#a)"/>
  <rect x="85" y="5" width="70" height="50" fill="url(#b)"/>
  <ellipse cx="40" cy="90" rx="35" ry="25" fill="url(#d)"/>
  <g transform="translate(85 65) scale(1 0.9)">
    <rect width="70" height="50" fill="url(#c)" fill-opacity="0.7"/></g>
</svg>)SVG");
}

TEST_F(SvgOracle, RadialGradients) {
    // Inside a viewBox scaled by 2: a default radial gradient, one with its focus off centre, a
    // skewed user-space one with reflect, and a repeating one used for a fill with the skewed
    // gradient on the stroke.
    check(
        "radial",
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120" viewBox="0 0 80 60">
  <defs>
    <radialGradient id="a"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#036"/></radialGradient>
    <radialGradient id="b" cx="0.5" cy="0.5" r="0.5" fx="0.3" fy="0.35" href="#a"/>
    <radialGradient id="c" gradientUnits="userSpaceOnUse" cx="20" cy="45" r="8"
        gradientTransform="translate(20 45) skewX(30) translate(-20 -45)" spreadMethod="reflect">
      <stop offset="0" stop-color="#c00"/><stop offset="1" stop-color="#fc0"/></radialGradient>
    <radialGradient id="d" r="0.3" spreadMethod="repeat" href="#a"/>
  </defs>
  <rect x="2" y="2" width="36" height="26" fill="url(#a)"/>
  <circle cx="60" cy="15" r="13" fill="url(#b)"/>
  <rect x="2" y="32" width="36" height="26" fill="url(#c)"/>
  <rect x="42" y="32" width="36" height="26" fill="url(#d)" stroke="url(#c)" stroke-width="2"/>
</svg>)SVG");
}

// Each line join, a miter limit low enough to bevel a shallow corner, each line cap, an odd dash
// array with an offset, and a single-value dash around a circle.
TEST_F(SvgOracle, Strokes) {
    check("strokes", R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="100">
  <g fill="none" stroke="#235" stroke-width="8">
    <path d="M10 40 L25 10 L40 40" stroke-linejoin="miter"/>
    <path d="M50 40 L65 10 L80 40" stroke-linejoin="round"/>
    <path d="M90 40 L105 10 L120 40" stroke-linejoin="bevel"/>
    <path d="M125 40 L140 35 L155 40" stroke-miterlimit="1.2"/>
    <path d="M15 60 h30" stroke-linecap="butt"/>
    <path d="M65 60 h30" stroke-linecap="round"/>
    <path d="M115 60 h30" stroke-linecap="square"/>
  </g>
  <path d="M10 85 h140" stroke="#a40" stroke-width="4" stroke-dasharray="12 4 3" stroke-dashoffset="5"/>
  <circle cx="150" cy="15" r="6" fill="none" stroke="#080" stroke-width="2" stroke-dasharray="3"/>
</svg>)SVG");
}

// Nested transforms, a bounding-box gradient inherited with new end points, and a user-space
// radial gradient with its focus off centre, inside a millimetre-sized viewBox.
TEST_F(SvgOracle, KnobLikeArtwork) {
    // The kind of document the editor draws: gradients in groups with transforms, in millimetres.
    check("knob",
          R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="25.4mm" height="25.4mm" viewBox="0 0 50 50">
  <defs>
    <linearGradient id="rim"><stop offset="0" stop-color="#eee"/><stop offset="1" stop-color="#333"/></linearGradient>
    <linearGradient id="rim2" xlink:href="#rim" x1="0.2" y1="0.1" x2="0.8" y2="0.9"/>
    <radialGradient id="cap" cx="25" cy="25" r="18" fx="20" fy="18" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#fafafa"/><stop offset="0.7" stop-color="#999"/>
      <stop offset="1" stop-color="#555"/></radialGradient>
  </defs>
  <g transform="translate(25 25)">
    <circle r="23" fill="url(#rim2)"/>
    <circle r="19" fill="url(#cap)" transform="translate(-25 -25)" cx="25" cy="25"/>
    <g transform="rotate(-135)">
      <rect x="-1.5" y="-19" width="3" height="8" rx="1" fill="#d22"/>
    </g>
  </g>
</svg>)SVG");
}

} // namespace
