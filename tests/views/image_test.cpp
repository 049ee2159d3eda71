/*
 * Tests the Image view. The view keeps its own copy of the document text and draws the whole
 * document with svgDrawingTransform for its current view size, whatever rectangle is asked for.
 * Text that is null, empty or not SVG draws nothing but still clears the dirty flag.
 */
#include "views/image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "parsed_svg.h"
#include "recording_context.h"
#include "views/draw_svg.h"

using namespace VSTGUI;
using namespace views_test;
using tovrin::Image;

namespace {

// A 2 × 1 red page, so fitted and stretched placements differ in any rectangle that is not 2:1.
const char* const kWide = "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='1'>"
                          "<rect width='2' height='1' fill='#ff0000'/></svg>";

} // namespace

TEST(Image, DrawsItsOwnCopyFittedOrStretchedIntoTheCurrentViewSize) {
    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch ? "stretched" : "fitted");
        char text[256];
        std::strcpy(text, kWide);
        auto image = owned(new Image(CRect(), text, stretch));
        // The caller's buffer is wiped before any drawing, so the red fill below can only come
        // from the view's own copy.
        std::memset(text, 0, sizeof text); // the view keeps no pointer to the caller's text
        const ParsedImage expected = parseSvg(kWide);
        // Two sizes of different aspect ratios, set after construction, each followed by its own
        // placement.
        for (const CRect& size : {CRect(10, 20, 110, 120), CRect(0, 0, 300, 50)}) {
            image->setViewSize(size);
            RecordingContext context;
            image->drawRect(&context, CRect(0, 0, 1, 1)); // the whole view, whatever the update
            ASSERT_EQ(1u, context.calls.size());
            EXPECT_EQ(tovrin::svgDrawingTransform(*expected.get(), size, stretch, {}),
                      context.calls[0].toDevice);
            EXPECT_EQ(CColor(255, 0, 0, 255), context.calls[0].color);
            // Drawing leaves the view clean.
            EXPECT_FALSE(image->isDirty());
        }
    }
}

TEST(Image, ADocumentThatDoesNotParseDrawsNothing) {
    // Null, empty and non-SVG text all fail to parse.
    for (const char* text : {static_cast<const char*>(nullptr), "", "<html/>"}) {
        auto image = owned(new Image(CRect(0, 0, 10, 10), text, false));
        image->setDirty(true);
        RecordingContext context;
        image->draw(&context);
        EXPECT_TRUE(context.calls.empty());
        // The dirty flag set above is cleared even though nothing was drawn.
        EXPECT_FALSE(image->isDirty());
    }
}
