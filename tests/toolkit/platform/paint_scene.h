// What the real-window paint tests draw on every platform: the frame's background in
// `frameColour` and, at (10, 10) - (50, 50), a box in `boxColour` (0xRRGGBB both).
#pragma once

#include <cstdint>

#include "toolkit/cframe.h"
#include "toolkit/cviewcontainer.h"

namespace toolkit_test {

constexpr uint32_t frameColour = 0x0080ff;
constexpr uint32_t boxColour = 0xff0000;

inline VSTGUI::CColor colourOf(uint32_t rgb) {
    return VSTGUI::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                          static_cast<uint8_t>(rgb));
}

// Paints `frame` and gives it the box, which it returns.
inline VSTGUI::CViewContainer* addPaintScene(VSTGUI::CFrame* frame) {
    frame->setBackgroundColor(colourOf(frameColour));
    auto* box = new VSTGUI::CViewContainer(VSTGUI::CRect(10, 10, 50, 50));
    box->setBackgroundColor(colourOf(boxColour));
    frame->addView(box);
    return box;
}

} // namespace toolkit_test
