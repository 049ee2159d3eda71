// Which single radius best stands for an elliptical or skewed radial gradient, whose unit circle
// reaches the context as an ellipse while the draw context fills circles only. Each document is
// drawn by drawSvg into a recording context; the recording is replayed into the offscreen
// context with each candidate radius in turn and compared with rsvg-convert's exact rendering.
// The table is printed; the test holds that drawSvg's radius is the closest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "recording_context.h"
#include "svg_reference.h"
#include "views/draw_svg.h"

using namespace VSTGUI;
using namespace views_test;

namespace {

// A column of the study: its printed name and a rule that turns the gradient-to-context transform
// into one circle radius in context units.
struct Candidate {
    const char* name;
    double (*radius)(const CGraphicsTransform& gradientToContext);
};

// Semi-axes of the ellipse that the unit circle becomes (singular values of the linear part).
std::pair<double, double> semiAxes(const CGraphicsTransform& g) {
    // Here frobenius is the sum of the squared entries, a² + b², and det is ±a·b, so a² and b² are
    // the roots of t² − frobenius·t + det². Example: scale(2, 0.6) gives 4.36 and 1.2, root =
    // √(19.0096 − 5.76) = 3.64, so a = 2 and b = 0.6. fmax keeps rounding from making a square
    // root negative.
    const double frobenius = g.m11 * g.m11 + g.m12 * g.m12 + g.m21 * g.m21 + g.m22 * g.m22;
    const double det = g.m11 * g.m22 - g.m12 * g.m21;
    const double root = std::sqrt(std::fmax(0., frobenius * frobenius - 4 * det * det));
    return {std::sqrt((frobenius + root) / 2), std::sqrt(std::fmax(0., (frobenius - root) / 2))};
}

// The first entry must be drawSvg's own radius: the test compares totals[0] with every other
// column.
const Candidate kCandidates[] = {
    {"equal area", tovrin::radialGradientRadius},
    {"to (0,1)", [](const CGraphicsTransform& g) { return std::hypot(g.m12, g.m22); }},
    {"to (1,0)", [](const CGraphicsTransform& g) { return std::hypot(g.m11, g.m21); }},
    {"mean axis",
     [](const CGraphicsTransform& g) {
         const auto [a, b] = semiAxes(g);
         return (a + b) / 2;
     }},
    {"rms axis",
     [](const CGraphicsTransform& g) {
         // The rms of the semi-axes equals √(frobenius / 2), so it depends only on the sum of the
         // squared entries.
         const auto [a, b] = semiAxes(g);
         return std::sqrt((a * a + b * b) / 2);
     }},
    {"major axis", [](const CGraphicsTransform& g) { return semiAxes(g).first; }},
    {"minor axis", [](const CGraphicsTransform& g) { return semiAxes(g).second; }},
};

// Rebuilds a recorded element list as a new path of `context`; the caller must forget it. Kinds
// other than these four are skipped.
CGraphicsPath* pathOf(CDrawContext* context, const CGraphicsPath::Elements& elements) {
    CGraphicsPath* path = context->createGraphicsPath();
    for (const auto& e : elements) {
        switch (e.type) {
        case CGraphicsPath::Element::kBeginSubpath:
            path->beginSubpath(e.points[0]);
            break;
        case CGraphicsPath::Element::kLine:
            path->addLine(e.points[0]);
            break;
        case CGraphicsPath::Element::kBezierCurve:
            path->addBezierCurve(e.points[0], e.points[1], e.points[2]);
            break;
        case CGraphicsPath::Element::kCloseSubpath:
            path->closeSubpath();
            break;
        }
    }
    return path;
}

// drawSvg's calls for a document whose shapes are all radial-gradient fills without strokes,
// replayed with `candidate`'s radius.
Image renderWith(const NSVGimage& image, const Placement& p, const Candidate& candidate) {
    // The document is first recorded through drawSvg to obtain each fill's path, stops and centre
    // (geometry.end); the replay keeps all of these and changes only the radius.
    const CRect rect(0, 0, p.width, p.height);
    const CGraphicsTransform turned = turn(p.degrees);
    RecordingContext recording(rect);
    tovrin::drawSvg(&recording, &image, rect, p.stretch, &turned);
    // g.xform carries document coordinates into the gradient's unit space; its inverse followed by
    // toContext carries the unit circle into the context. The constructor takes m11, m12, m21,
    // m22, which is why xform's column order 0, 1, 2, 3 is passed as 0, 2, 1, 3.
    const CGraphicsTransform toContext =
        tovrin::svgDrawingTransform(image, rect, p.stretch, turned);
    return renderOffscreen(p, [&](CDrawContext* context) {
        // One shape is advanced per recorded call, so shapes and calls must pair one to one, in
        // order, and every shape needs a gradient fill.
        const NSVGshape* shape = image.shapes;
        for (const auto& call : recording.calls) {
            const NSVGgradient& g = *shape->fill.gradient;
            const CGraphicsTransform gradientToContext =
                toContext * CGraphicsTransform(g.xform[0], g.xform[2], g.xform[1], g.xform[3],
                                               g.xform[4], g.xform[5])
                                .inverse();
            CGradient* gradient = CGradient::create(call.stops);
            CGraphicsPath* path = pathOf(context, call.elements);
            context->fillRadialGradient(path, *gradient, call.geometry.end,
                                        candidate.radius(gradientToContext));
            // The path and gradient made for this call are released before the next one.
            path->forget();
            gradient->forget();
            shape = shape->next;
        }
    });
}

// Four stops shared by every document, so a wrong radius shows as rings moved against the
// reference.
const char* const kStops = R"SVG(<stop offset="0" stop-color="#ffffff"/>
      <stop offset="0.35" stop-color="#e02020"/><stop offset="0.7" stop-color="#2040e0"/>
      <stop offset="1" stop-color="#101010"/>)SVG";

struct Document {
    const char* name;
    std::string text;
    bool turns; // the reference renderer misplaces bounding-box gradients on turned shapes
};

// "ellipse" scales its gradient by 2 × 0.6 about the centre, "skewed" shears it with skewX(30),
// and "box" uses default bounding-box units on a 56 × 20 rectangle, which stretches the circle to
// the box's proportions.
std::vector<Document> documents() {
    const std::string head =
        R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">)SVG";
    return {
        {"ellipse",
         head + R"SVG(<defs><radialGradient id="g" gradientUnits="userSpaceOnUse" cx="30" cy="20"
           r="12" gradientTransform="translate(30 20) scale(2 0.6) translate(-30 -20)">)SVG" +
             kStops +
             R"SVG(</radialGradient></defs><rect width="60" height="40" fill="url(#g)"/></svg>)SVG",
         true},
        {"skewed",
         head + R"SVG(<defs><radialGradient id="g" gradientUnits="userSpaceOnUse" cx="20" cy="20"
           r="14" gradientTransform="skewX(30)">)SVG" +
             kStops +
             R"SVG(</radialGradient></defs><circle cx="30" cy="20" r="19" fill="url(#g)"/></svg>)SVG",
         true},
        {"box",
         head + R"SVG(<defs><radialGradient id="g">)SVG" + kStops +
             R"SVG(</radialGradient></defs><rect x="2" y="10" width="56" height="20" fill="url(#g)"/></svg>)SVG",
         false},
    };
}

} // namespace

TEST(RadialGradientRadius, TheCircleOfEqualAreaIsClosestToTheEllipse) {
    // A missing renderer fails the test rather than skipping it.
    ASSERT_TRUE(referenceRendererAvailable()) << "rsvg-convert is missing (librsvg2-bin)";
    ScratchFolder scratch;
    // One running sum per candidate of the mean difference over every document and placement.
    std::vector<double> totals(std::size(kCandidates));
    std::printf("%-10s %-26s", "document", "placement");
    for (const auto& c : kCandidates)
        std::printf(" %10s", c.name);
    std::printf("\n");
    for (const auto& doc : documents()) {
        const ParsedImage image = parseSvg(doc.text);
        ASSERT_TRUE(image) << doc.name;
        for (const Placement p : {Placement{164, 286, false, 0}, Placement{164, 286, false, 75},
                                  Placement{164, 286, false, -150}, Placement{164, 286, true, 0}}) {
            // Documents marked as not turning are checked only at 0°.
            if (!doc.turns && p.degrees != 0)
                continue;
            // One placement per call, so [0] is its only picture; a failed rendering is empty, and
            // the width check below catches it.
            const Image reference = renderReferences(doc.text, image->width, image->height, {p},
                                                     scratch.path() + "/" + doc.name)[0];
            ASSERT_EQ(p.width, reference.width) << doc.name << "-" << describe(p);
            std::printf("%-10s %-26s", doc.name, describe(p).c_str());
            for (std::size_t i = 0; i < std::size(kCandidates); ++i) {
                const double mean =
                    drawtest::compare(renderWith(*image, p, kCandidates[i]), reference, 0).mean;
                totals[i] += mean;
                std::printf(" %10.2f", mean);
            }
            std::printf("\n");
        }
    }
    std::printf("%-37s", "sum of mean differences");
    for (double total : totals)
        std::printf(" %10.2f", total);
    std::printf("\n");
    // Starting at 1 compares drawSvg's radius with every other; ties still pass.
    for (std::size_t i = 1; i < totals.size(); ++i)
        EXPECT_LE(totals[0], totals[i]) << kCandidates[i].name << " is closer";
}
