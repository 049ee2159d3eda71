/*
 * Both create overloads pass every stop through addColorStop, so each offset gets the same
 * clamping and NaN check.
 */
#include "toolkit/cgradient.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CGradient* CGradient::create(const GradientColorStopMap& colorStopMap) {
    auto* gradient = new CGradient();
    for (const auto& stop : colorStopMap)
        gradient->addColorStop(stop);
    return gradient;
}

CGradient* CGradient::create(double color1Start, double color2Start, const CColor& color1,
                             const CColor& color2) {
    auto* gradient = new CGradient();
    gradient->addColorStop(color1Start, color1);
    gradient->addColorStop(color2Start, color2);
    return gradient;
}

void CGradient::addColorStop(double start, const CColor& color) {
    if (std::isnan(start))
        return;
    // NaN is dropped first because std::clamp would return it unchanged; -0.5 becomes 0 and 1.2
    // becomes 1.
    colorStops.emplace(std::clamp(start, 0.0, 1.0), color);
}

} // namespace VSTGUI
