/*
 * Measures, places and paints the value readout. show measures each line, sizes the box through
 * readoutBox and asks overlay repaints of the old and new boxes; setOpacity fades it by repainting
 * the box. draw fills the box and centres each line in rows of lineHeight. repaint converts an
 * area in parent coordinates to frame coordinates before invalidating it.
 */
#include "views/readout_label.h"

#include "toolkit/cdrawcontext.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/text_engine.h"

#include <algorithm>
#include <cmath>

namespace tovrin {

using namespace VSTGUI;

namespace {

// In ems of the font.
constexpr double paddingEms = 0.3;
constexpr double gapEms = 0.25;
constexpr CColor boxColour(22, 22, 24, 255);
constexpr CColor textColour(244, 244, 240, 255);

} // namespace

CRect readoutBox(const CPoint& textSize, CCoord padding, const CRect& anchor, const CRect& bounds,
                 CCoord gap) {
    const CCoord width = textSize.x + 2 * padding;
    const CCoord height = textSize.y + 2 * padding;
    const CCoord centre = anchor.getCenter().x;
    // In y-down coordinates a smaller centre y is higher, so an anchor centred exactly on the
    // middle gets its box below.
    const bool below = anchor.getCenter().y <= bounds.getCenter().y;
    CCoord top = below ? anchor.bottom + gap : anchor.top - gap - height;
    CCoord left = centre - width / 2;
    // Clamps into the bounds, right edge first, so a box wider than the bounds ends flush left:
    // with bounds 0 to 100, width 40 and centre 95, left is 75, then min(75, 60) is 60.
    left = std::max(bounds.left, std::min(left, bounds.right - width));
    top = std::max(bounds.top, std::min(top, bounds.bottom - height));
    CRect box(left, top, left + width, top + height);
    // Widens the box to whole pixels, which draw's aliased fill relies on.
    return box.makeIntegral();
}

ReadoutLabel::ReadoutLabel(const CRect& size) : CView(size) {
    setMouseEnabled(false);
    setTransparency(true);
}

void ReadoutLabel::show(const std::vector<std::string>& newLines, const CRect& anchor,
                        CCoord fontSize) {
    // Makes a new font only when there is none or its size differs, so repeated shows at one size
    // reuse it.
    if (!font || font->getSize() != fontSize)
        font = makeOwned<CFontDesc>(fontFamily, fontSize);
    CPoint textSize;
    CTextExtent extent;
    for (const std::string& line : newLines) {
        extent = measureText(*font, line);
        textSize.x = std::max(textSize.x, extent.width);
    }
    // Rows are the ascent plus descent of the last measured line, rounded up to a whole unit.
    lineHeight = std::ceil(extent.ascent + extent.descent);
    textSize.y = lineHeight * static_cast<CCoord>(newLines.size());
    const CRect newBox = newLines.empty()
                             ? CRect()
                             : readoutBox(textSize, std::ceil(paddingEms * fontSize), anchor,
                                          getViewSize(), std::ceil(gapEms * fontSize));
    // Showing the same lines in the same place at full opacity repaints nothing.
    if (newLines == lines && newBox == box && opacity == 1.f)
        return;
    const CRect oldBox = box;
    const bool wasShowing = isShowing();
    lines = newLines;
    box = newBox;
    opacity = 1.f;
    // The old box is repainted only if it was showing, which clears it when the box moves or
    // shrinks.
    if (wasShowing)
        repaint(oldBox);
    repaint(box);
}

void ReadoutLabel::setOpacity(float newOpacity) {
    newOpacity = std::clamp(newOpacity, 0.f, 1.f);
    if (newOpacity == opacity)
        return;
    opacity = newOpacity;
    repaint(box);
}

void ReadoutLabel::repaint(const CRect& area) {
    if (area.isEmpty() || !isAttached() || !isVisible())
        return;
    CFrame* frame = getFrame();
    if (!frame)
        return;
    CPoint topLeft = area.getTopLeft();
    CPoint bottomRight = area.getBottomRight();
    localToFrame(topLeft);
    localToFrame(bottomRight);
    frame->invalidOverlayRect(CRect(topLeft, bottomRight - topLeft));
}

bool ReadoutLabel::coversOpaquely(CDrawContext& context, const CRect& rect) const {
    if (!isShowing() || opacity != 1.f || context.getGlobalAlpha() != 1.f)
        return false;
    // Compares in device pixels: the asked rectangle, as clipped for the context, must lie wholly
    // inside the box.
    CRect boxPixels = context.getCurrentDeviceTransform().transform(box);
    boxPixels.normalize();
    const CRect asked = context.deviceClipFor(rect);
    return asked.left >= boxPixels.left && asked.top >= boxPixels.top &&
           asked.right <= boxPixels.right && asked.bottom <= boxPixels.bottom;
}

void ReadoutLabel::draw(CDrawContext* context) {
    setDirty(false);
    if (!isShowing() || !font)
        return;
    CRect clip;
    context->getClipRect(clip);
    // Nothing to draw when the clip misses the box.
    if (!clip.rectOverlap(box))
        return;
    context->saveGlobalState();
    // Scales the context's alpha so box and text fade together; restoreGlobalState puts it back.
    context->setGlobalAlpha(context->getGlobalAlpha() * opacity);
    // Whole pixels, opaque: at full opacity nothing beneath the box needs drawing.
    context->setDrawMode(kAliasing);
    context->setFillColor(boxColour);
    context->drawRect(box, kDrawFilled);
    context->setFont(font.get());
    context->setFontColor(textColour);
    // The same rounded padding that show used to size the box, so the first row starts where it
    // was measured.
    const CCoord padding = std::ceil(paddingEms * font->getSize());
    CCoord top = box.top + padding;
    for (const std::string& line : lines) {
        context->drawString(line.c_str(), CRect(box.left, top, box.right, top + lineHeight),
                            kCenterText);
        top += lineHeight;
    }
    context->restoreGlobalState();
}

} // namespace tovrin
