// Text through the platform's text engine: measured and drawn in the context's units, growing
// with its scale, and nothing at all for text the engines refuse.
#include "toolkit/platform/offscreen_context.h"
#include "toolkit/platform/text_engine.h"
#include "toolkit/sharedpointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// The rows and columns where a picture of `width` pixels a row has ink (alpha above half).
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
};

Ink inkOf(const std::vector<uint8_t>& rgba, int width) {
    Ink ink;
    for (size_t i = 0; i * 4 + 3 < rgba.size(); ++i) {
        if (rgba[i * 4 + 3] <= 128)
            continue;
        const int x = int(i % width), y = int(i / width);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
    }
    return ink;
}

// `text` drawn in black at `size` units, baseline at (4, 30) units, on a transparent image of
// 200 x 50 units at `scale`.
Ink drawnInk(const char* text, double size, double scale, CCoord* measuredWidth = nullptr) {
    auto image = createOffscreenContext(int(200 * scale), int(50 * scale), scale);
    if (!image)
        return {};
    CDrawContext* context = image->getDrawContext();
    auto font = makeOwned<CFontDesc>("DejaVu Sans", size);
    context->setFont(font.get());
    context->setFontColor(kBlackCColor);
    context->drawString(text, CPoint(4, 30));
    if (measuredWidth)
        *measuredWidth = context->getStringWidth(text);
    return inkOf(image->readPixels(), image->getWidth());
}

} // namespace

TEST(Text, DigitsAreNinePixelsHighAtTheReadoutsSizeAndGrowWithTheScale) {
    CCoord width = 0;
    const Ink one = drawnInk("+3.30 ms 0123456789", 12.5, 1, &width);
    ASSERT_FALSE(one.empty());
    EXPECT_GE(one.height(), 9);
    // The ink sits on the baseline and within the measured advance.
    EXPECT_LE(one.bottom, 30 + 3); // the descent of "," and "(" aside, digits end at the line
    EXPECT_GE(one.left, 4);
    EXPECT_LE(one.right, 4 + width + 1);
    EXPECT_GT(one.width(), width * 0.8);

    const Ink two = drawnInk("+3.30 ms 0123456789", 12.5, 2);
    ASSERT_FALSE(two.empty());
    EXPECT_NEAR(two.height(), 2 * one.height(), 2);
    EXPECT_NEAR(two.width(), 2 * one.width(), 3);
}

TEST(Text, MeasuresInTheFontsUnitsExactlyInProportionToTheSize) {
    const auto font12 = makeOwned<CFontDesc>("DejaVu Sans", 12);
    const auto font24 = makeOwned<CFontDesc>("DejaVu Sans", 24);
    const CTextExtent small = measureText(*font12, "shift 158 smp");
    const CTextExtent large = measureText(*font24, "shift 158 smp");
    ASSERT_GT(small.width, 0);
    EXPECT_GT(small.ascent, 6);
    EXPECT_GT(small.descent, 1);
    EXPECT_NEAR(large.width, 2 * small.width, 1e-6 * large.width);
    EXPECT_NEAR(large.ascent, 2 * small.ascent, 1e-6 * large.ascent);
    // A family the system lacks falls back to a sans face rather than to nothing.
    const auto missing = makeOwned<CFontDesc>("No Such Family 7", 12);
    EXPECT_GT(measureText(*missing, "shift 158 smp").width, 0);
    EXPECT_EQ(measureText(*font12, "").width, 0);
}

TEST(Text, RefusedTextDrawsNothingAndLeavesTheContextDrawing) {
    auto image = createOffscreenContext(100, 40);
    ASSERT_TRUE(image);
    CDrawContext* context = image->getDrawContext();
    context->setFontColor(kBlackCColor);
    context->drawString("no font", CPoint(2, 20));
    auto font = makeOwned<CFontDesc>("DejaVu Sans", 12);
    context->setFont(font.get());
    for (const char* bad : {"\xff\xfe", "ab\xc3", "\xed\xa0\x80", "\xc0\xaf", ""}) {
        context->drawString(bad, CPoint(2, 20));
        EXPECT_EQ(context->getStringWidth(bad), 0) << bad;
    }
    context->drawString(static_cast<const char*>(nullptr), CPoint(2, 20));
    EXPECT_TRUE(inkOf(image->readPixels(), 100).empty());
    // The context is still whole: good text after bad draws.
    context->drawString("\xe2\x88\x92" "0.50 (inverted)", CRect(0, 0, 100, 40), kCenterText);
    const Ink ink = inkOf(image->readPixels(), 100);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 3);
}
