// A colour gradient: colour stops at offsets 0 ... 1, kept in order of offset (stops at the same
// offset keep the order they were added in). Reference counted (atomically); create() gives a
// count of 1. The draw context lays the stops out (fillLinearGradient, fillRadialGradient).
#pragma once

#include <map>

#include "toolkit/ccolor.h"
#include "toolkit/ireference.h"

namespace VSTGUI {

using GradientColorStopMap = std::multimap<double, CColor>;
using GradientColorStop = std::pair<double, CColor>;

class CGradient : public AtomicReferenceCounted {
public:
    // A gradient with these stops (offsets outside 0 ... 1 are clamped, NaN offsets dropped).
    // Never null.
    static CGradient* create(const GradientColorStopMap& colorStopMap);
    // Two stops: `color1` at `color1Start`, `color2` at `color2Start`.
    static CGradient* create(double color1Start, double color2Start, const CColor& color1,
                             const CColor& color2);

    // Adds a stop; an offset outside 0 ... 1 is clamped, a NaN offset is ignored.
    void addColorStop(double start, const CColor& color);
    void addColorStop(const GradientColorStop& colorStop) {
        addColorStop(colorStop.first, colorStop.second);
    }
    const GradientColorStopMap& getColorStops() const { return colorStops; }

protected:
    CGradient() = default;
    ~CGradient() override = default;

private:
    GradientColorStopMap colorStops;
};

} // namespace VSTGUI
