// The compiled-in artwork as the editor reads it: every constant parses at the size the layout
// expects, and the pictures that are turned about their page centre are drawn around it, with
// the needles pointing straight up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "resource/tovrin_artwork.h"
#include "svg/svg_parser.h"

namespace {

struct Deleter {
    void operator()(NSVGimage* image) const { nsvgDelete(image); }
};
using Image = std::unique_ptr<NSVGimage, Deleter>;

Image parse(const char* text) {
    return Image(nsvgParse(text, "px", 96.0f));
}

constexpr double kPxPerMm = 96.0 / 25.4;

struct Expected {
    const char* name;
    const char* text;
    double widthMm, heightMm;
};

// The layout's table of documents and their sizes.
const Expected kDocuments[] = {
    {"background", artwork::background, 38.67495, 38.379723},
    {"panel", artwork::panel, 43.381, 75.694},
    {"offset_unit_label", artwork::offset_unit_label, 4.6737, 2.1232},
    {"offset_scale", artwork::offset_scale, 29.002, 29.003},
    {"offset_ornament_ring", artwork::offset_ornament_ring, 29.002, 29.003},
    {"offset_star", artwork::offset_star, 29.002, 29.003},
    {"offset_needle", artwork::offset_needle, 29.002, 29.003},
    {"fine_unit_label", artwork::fine_unit_label, 3.0631, 1.3982},
    {"fine_dial_face", artwork::fine_dial_face, 18.229, 18.229},
    {"fine_needle", artwork::fine_needle, 17.889, 17.889},
    {"gain_label", artwork::gain_label, 4.2851, 1.4808},
    {"gain_dial_face", artwork::gain_dial_face, 10.468, 10.468},
    {"gain_needle", artwork::gain_needle, 10.187589, 10.187574},
    {"bypass_off", artwork::bypass_off, 14.351, 6.4174},
    {"bypass_on", artwork::bypass_on, 14.385, 6.4173},
    {"ornament", artwork::ornament, 9.4177, 7.1221},
};

// Ink bounds of a parsed document: every path's bounds, widened by half the stroke width.
struct Bounds {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -std::numeric_limits<float>::max(), y1 = x1;
};

Bounds inkBounds(const NSVGimage* image) {
    Bounds b;
    for (const NSVGshape* s = image->shapes; s; s = s->next) {
        const float pad = s->stroke.type != NSVG_PAINT_NONE ? s->strokeWidth / 2 : 0.0f;
        for (const NSVGpath* p = s->paths; p; p = p->next) {
            b.x0 = std::min(b.x0, p->bounds[0] - pad);
            b.y0 = std::min(b.y0, p->bounds[1] - pad);
            b.x1 = std::max(b.x1, p->bounds[2] + pad);
            b.y1 = std::max(b.y1, p->bounds[3] + pad);
        }
    }
    return b;
}

TEST(Artwork, EveryDocumentParsesAtTheLayoutsSize) {
    ASSERT_EQ(artwork::documentCount, std::size(kDocuments));
    for (std::size_t i = 0; i < artwork::documentCount; ++i) {
        const Expected& e = kDocuments[i];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(artwork::documents[i].name, e.name);
        EXPECT_EQ(artwork::documents[i].text, e.text);
        Image image = parse(e.text);
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->width, e.widthMm * kPxPerMm, 1e-3);
        EXPECT_NEAR(image->height, e.heightMm * kPxPerMm, 1e-3);
        ASSERT_NE(image->shapes, nullptr);
        // Nothing is drawn outside the page: the views fit the page, not the ink.
        const Bounds b = inkBounds(image.get());
        EXPECT_GE(b.x0, -0.01f);
        EXPECT_GE(b.y0, -0.01f);
        EXPECT_LE(b.x1, image->width + 0.01f);
        EXPECT_LE(b.y1, image->height + 0.01f);
    }
}

// The still and turning layers of the knobs and the dial faces under the needles.
TEST(Artwork, LayersThatShareAKnobsCentreAreCentredOnTheirPage) {
    const Expected* layers[] = {&kDocuments[3], &kDocuments[4], &kDocuments[5], &kDocuments[8],
                                &kDocuments[11]};
    for (const Expected* e : layers) {
        SCOPED_TRACE(e->name);
        Image image = parse(e->text);
        ASSERT_NE(image, nullptr);
        const Bounds b = inkBounds(image.get());
        const float tolerance = 0.002f * image->width;
        EXPECT_NEAR((b.x0 + b.x1) / 2, image->width / 2, tolerance);
        EXPECT_NEAR((b.y0 + b.y1) / 2, image->height / 2, tolerance);
    }
}

// A needle is symmetric about the vertical through the page centre, its tip (the highest point)
// is on that vertical, and it reaches further up than down.
TEST(Artwork, NeedlesPointStraightUpFromThePageCentre) {
    const Expected* needles[] = {&kDocuments[6], &kDocuments[9], &kDocuments[12]};
    for (const Expected* e : needles) {
        SCOPED_TRACE(e->name);
        Image image = parse(e->text);
        ASSERT_NE(image, nullptr);
        const float cx = image->width / 2, cy = image->height / 2;
        const float tolerance = 0.002f * image->width;
        const Bounds b = inkBounds(image.get());
        EXPECT_NEAR((b.x0 + b.x1) / 2, cx, tolerance);
        float tipX = 0, tipY = std::numeric_limits<float>::max();
        for (const NSVGshape* s = image->shapes; s; s = s->next)
            for (const NSVGpath* p = s->paths; p; p = p->next)
                for (int i = 0; i < p->npts; i += 3)
                    if (p->pts[2 * i + 1] < tipY) {
                        tipX = p->pts[2 * i];
                        tipY = p->pts[2 * i + 1];
                    }
        EXPECT_NEAR(tipX, cx, tolerance);
        EXPECT_GT(cy - tipY, 2 * (b.y1 - cy)) << "the needle must point up, its tail short";
        EXPECT_GT(cy - tipY, 0.25f * image->height);
    }
}

} // namespace
