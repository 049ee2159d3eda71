// The editor's sixteen documents drawn by drawSvg and by rsvg-convert under the same placement:
// both editor sizes, fitted and stretched, turned to the knob angles. Stretching by unequal
// scales makes a gradient non-conformal, which drawSvg lays out only approximately (a linear
// gradient perpendicular to its direction in context space, a radial one as a circle): those
// documents are measured stretched once, at the default size, and not held to the thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "resource/tovrin_artwork.h"
#include "svg_reference.h"

using namespace views_test;

namespace {

bool hasGradients(const NSVGimage& image) {
    for (const NSVGshape* s = image.shapes; s; s = s->next)
        if (s->fill.type == NSVG_PAINT_LINEAR_GRADIENT ||
            s->fill.type == NSVG_PAINT_RADIAL_GRADIENT)
            return true;
    return false;
}

} // namespace

TEST(ArtworkOracle, EveryDocumentDrawsAsTheReferenceRendererDrawsIt) {
    ASSERT_TRUE(referenceRendererAvailable()) << "rsvg-convert is missing (librsvg2-bin)";
    ScratchFolder scratch;
    std::printf("%-22s %12s %8s %12s %8s\n", "document", "fitted mean", "worst", "stretch mean",
                "worst");
    for (const auto& document : artwork::documents) {
        const ParsedImage image = parseSvg(document.text);
        ASSERT_TRUE(image) << document.name;
        const bool approximate = hasGradients(*image);
        const auto held = [&](const Placement& p) { return !(p.stretch && approximate); };
        std::vector<Placement> placements = editorPlacements(approximate);
        if (approximate)
            placements.push_back({164, 286, true, 0}); // measured only
        const auto outcomes = compareWithReference(document.name, document.text, placements,
                                                   Limits(), scratch.path(), held);
        ASSERT_FALSE(outcomes.empty()) << document.name;
        drawtest::Difference fitted, stretched;
        for (const Outcome& o : outcomes) {
            auto& total = o.placement.stretch ? stretched : fitted;
            total.mean = std::max(total.mean, o.difference.mean);
            total.worst = std::max(total.worst, o.difference.worst);
            if (held(o.placement) && !o.withinLimits) {
                ADD_FAILURE() << document.name << "-" << describe(o.placement) << ": mean "
                              << o.difference.mean << ", bad pixels " << o.difference.badPixels;
                scratch.keep();
            }
        }
        std::printf("%-22s %12.3f %8d %12.3f %8d%s\n", document.name, fitted.mean, fitted.worst,
                    stretched.mean, stretched.worst, approximate ? " (gradients)" : "");
    }
}
