/*
 * Computes the menu's geometry once from the spec's items and font size, then answers hit tests,
 * keyboard steps and drawing from the stored rows. Measures are in ems of the font, rounded up to
 * whole pixels.
 */
#include "toolkit/platform/popup_menu_layout.h"

#include "toolkit/platform/text_engine.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

// In ems of the font.
constexpr double rowEms = 1.7;
constexpr double sideEms = 1.0;
constexpr double borderEms = 0.3;
constexpr CColor backgroundColour(34, 34, 38, 255);
constexpr CColor edgeColour(120, 110, 80, 255);
constexpr CColor highlightColour(72, 92, 140, 255);
constexpr CColor textColour(240, 240, 236, 255);
constexpr CColor disabledColour(120, 120, 120, 255);

} // namespace

PopupMenuLayout::PopupMenuLayout(const PopupMenuSpec& spec)
    : items(spec.items), font(makeOwned<CFontDesc>("DejaVu Sans", spec.fontSize)) {
    // With a font size of 12: border ceil(3.6) = 4, row height ceil(20.4) = 21. Text 80 wide gives
    // a width of ceil(80 + 24 + 8) = 112, and three items give a height of 4 + 63 + 4 = 71.
    const CCoord em = font->getSize();
    const CCoord border = std::ceil(borderEms * em);
    const CCoord rowHeight = std::ceil(rowEms * em);
    CCoord widest = 0;
    for (const PopupMenuItem& item : items)
        widest = std::max(widest, measureText(*font, item.title).width);
    const CCoord width = std::ceil(widest + 2 * sideEms * em + 2 * border);
    CCoord top = border;
    for (size_t i = 0; i < items.size(); ++i) {
        // Rows are inset by the border on every side of the menu, so the border belongs to no
        // item.
        rows.emplace_back(border, top, width - border, top + rowHeight);
        top += rowHeight;
    }
    extent = CPoint(width, top + border);
}

int32_t PopupMenuLayout::itemAt(const CPoint& where) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].pointInside(where))
            return static_cast<int32_t>(i);
    return -1;
}

bool PopupMenuLayout::isEnabled(int32_t item) const {
    return item >= 0 && item < static_cast<int32_t>(items.size()) && items[item].enabled;
}

int32_t PopupMenuLayout::step(int32_t from, int32_t direction) const {
    const auto count = static_cast<int32_t>(items.size());
    if (count == 0)
        return -1;
    // A from of -1 starts just outside the end being moved away from, so the first item tried is 0
    // going down and count - 1 going up.
    int32_t item = from < 0 ? (direction > 0 ? -1 : count) : from;
    // At most count tries. When only the current item is enabled, the loop wraps back to it; when
    // none is enabled, it ends with -1.
    for (int32_t tried = 0; tried < count; ++tried) {
        // The second modulo keeps the result non-negative: from 0 with direction -1 and 5 items
        // gives (-1 % 5 + 5) % 5 = 4.
        item = ((item + direction) % count + count) % count;
        if (items[item].enabled)
            return item;
    }
    return -1;
}

void PopupMenuLayout::draw(CDrawContext& context, int32_t highlighted) const {
    context.saveGlobalState();
    context.setDrawMode(kAliasing);
    context.setFillColor(edgeColour);
    // The whole area is filled with the edge colour; the background inset over it leaves the edge
    // showing as the outline.
    context.drawRect(CRect(0, 0, extent.x, extent.y), kDrawFilled);
    context.setFillColor(backgroundColour);
    // The outline is half the layout border, at least one pixel: a font size of 12 gives
    // floor(1.8) = 1.
    const CCoord border = std::max<CCoord>(1, std::floor(borderEms * font->getSize() / 2));
    context.drawRect(CRect(border, border, extent.x - border, extent.y - border), kDrawFilled);
    context.setFont(font.get());
    for (size_t i = 0; i < rows.size(); ++i) {
        // A disabled item is never marked, even when it is the one highlighted.
        const bool marked = static_cast<int32_t>(i) == highlighted && items[i].enabled;
        if (marked) {
            context.setFillColor(highlightColour);
            context.drawRect(rows[i], kDrawFilled);
        }
        context.setFontColor(items[i].enabled ? textColour : disabledColour);
        CRect text = rows[i];
        // The text starts one em in from the row's left edge, matching the side space allowed for
        // in the width.
        text.left += std::ceil(sideEms * font->getSize());
        context.drawString(items[i].title.c_str(), text, kLeftText);
    }
    context.restoreGlobalState();
}

} // namespace VSTGUI
