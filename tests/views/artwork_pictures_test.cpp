// The editor's documents drawn by drawSvg on this platform's offscreen context, against pictures
// rendered at build time by rsvg-convert from the same documents, fitted into 164 x 286 and the
// knob layers also turned by -150 and 75 degrees. Written for both backends: under Wine, whose
// Direct2D draws without antialiasing, edges may differ by a pixel while a missing or misplaced
// shape still fails.
#include <gtest/gtest.h>

#include <string>

#include "../toolkit/platform/image_compare.h"
#include "../toolkit/platform/test_canvas.h"
#include "parsed_svg.h"
#include "resource/tovrin_artwork.h"
#include "views/draw_svg.h"
#include "views/svg_document.h"

using namespace VSTGUI;
using namespace views_test;

namespace {

bool turns(const std::string& name) {
    for (const char* layer : {"offset_scale", "offset_ornament_ring", "offset_star",
                              "offset_needle", "fine_needle", "gain_needle"})
        if (name == layer)
            return true;
    return false;
}

} // namespace

TEST(ArtworkPictures, MatchTheReferenceRenderingsOnThisPlatform) {
    for (const auto& document : artwork::documents) {
        const ParsedImage image = parseSvg(document.text);
        ASSERT_TRUE(image) << document.name;
        for (int angle : {0, -150, 75}) {
            if (angle != 0 && !turns(document.name))
                continue;
            const std::string base = std::string(TOVRIN_ARTWORK_PICTURE_DIR) + "/" + document.name +
                                     "_" + std::to_string(angle);
            SCOPED_TRACE(base);
            drawtest::Image reference;
            ASSERT_TRUE(drawtest::readPNG(base + ".png", reference));
            OffscreenContext* canvas = drawtest::sharedCanvas(164, 286);
            ASSERT_NE(nullptr, canvas);
            CDrawContext* context = canvas->getDrawContext();
            context->beginDraw();
            const CGraphicsTransform turn = tovrin::rotation(angle * 0.017453292519943295);
            tovrin::drawSvg(context, image.get(), CRect(0, 0, 164, 286), false, &turn);
            context->endDraw();
            const drawtest::Image ours{164, 286, canvas->readPixels()};
            const drawtest::Difference d =
                drawtest::compare(ours, reference, TOVRIN_ARTWORK_TOLERANCE);
            EXPECT_LE(d.mean, TOVRIN_ARTWORK_MAX_MEAN);
            EXPECT_LE(d.badPixels, TOVRIN_ARTWORK_MAX_BAD_PIXELS) << "worst " << d.worst;
            if (d.mean > TOVRIN_ARTWORK_MAX_MEAN || d.badPixels > TOVRIN_ARTWORK_MAX_BAD_PIXELS) {
                canvas->savePNG(base + "-ours.png");
                drawtest::saveDifference(ours, reference, base + "-failing.png");
            }
        }
    }
}

namespace {

// `document` drawn into `rect` of a canvas as large as a 4K screen's editor (2 megapixels and
// more: 1286 x 1600) turned by `degrees`:
// through the view's SvgDocument (laid from a kept picture where the backend keeps layers) or
// by drawSvg directly.
drawtest::Image drawAt4K(const tovrin::SvgDocument& document, const CRect& rect, double degrees,
                         bool direct) {
    const auto canvas = createOffscreenContext(1286, 1600);
    if (!canvas)
        return {};
    CDrawContext* context = canvas->getDrawContext();
    context->beginDraw();
    const CGraphicsTransform turn = tovrin::rotation(degrees * 0.017453292519943295);
    if (direct)
        tovrin::drawSvg(context, document.image(), rect, false, &turn);
    else
        document.draw(context, rect, false, turn);
    context->endDraw();
    return {1286, 1600, canvas->readPixels()};
}

} // namespace

// On a 4K screen the views lay their documents down from pictures kept at device resolution,
// the turning knob layers interpolated; the pictures must look as the documents drawn directly
// do, and follow the view to a new place and size. Interpolating a turned picture softens its
// thinnest lines (a line of one pixel may spread over two at half the contrast): that is what
// the limits for turned layers allow, while a layer turned the wrong way or misplaced by a
// pixel fails them many times over.
TEST(ArtworkPictures, KeptPicturesOnA4KScreenLookAsTheDocumentsDrawnDirectly) {
    {
        const auto probe = createOffscreenContext(1286, 1600);
        ASSERT_NE(nullptr, probe);
        if (!probe->getDrawContext()->createLayer(1, 1))
            GTEST_SKIP() << "this backend keeps no layers: every picture is drawn directly";
    }
    // The Offset knob's rectangle at 1286 x 2160, and the same moved and enlarged.
    const CRect knob(219.43, 223.74, 1066.19, 1070.5);
    const CRect moved(201.2, 240.6, 1101.7, 1141.1);
    for (const auto& document : artwork::documents) {
        const std::string name = document.name;
        const bool turning = name == "offset_ornament_ring" || name == "offset_needle" ||
                             name == "fine_needle" || name == "gain_needle";
        if (!turns(name) && name != "panel")
            continue;
        const tovrin::SvgDocument view(document.text);
        for (double degrees : {0.0, -150.0, 75.0}) {
            if (degrees != 0 && !turning)
                continue;
            for (const CRect& rect : {knob, moved}) {
                SCOPED_TRACE(name + " at " + std::to_string(degrees) + " degrees, left " +
                             std::to_string(rect.left));
                const drawtest::Image kept = drawAt4K(view, rect, degrees, false);
                const drawtest::Image direct = drawAt4K(view, rect, degrees, true);
                ASSERT_FALSE(direct.rgba.empty());
                const drawtest::Difference d = drawtest::compare(kept, direct, 32);
                if (degrees == 0) {
                    EXPECT_LE(d.mean, TOVRIN_KEPT_PICTURE_MAX_MEAN);
                    EXPECT_LE(d.badPixels, TOVRIN_KEPT_PICTURE_MAX_BAD_PIXELS)
                        << "worst " << d.worst;
                } else {
                    EXPECT_LE(d.mean, TOVRIN_TURNED_PICTURE_MAX_MEAN);
                    EXPECT_LE(d.badPixels, TOVRIN_TURNED_PICTURE_MAX_BAD_PIXELS)
                        << "worst " << d.worst;
                }
            }
        }
    }
}
