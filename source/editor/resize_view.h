// Layout policies for the editor's views: each edge of a view is a fixed linear function of its
// parent's current width and height, so the whole editor scales with its window. Plain
// structures (no virtual functions); the coefficients are set once from the layout's constants.
#pragma once

#include "toolkit/crect.h"

namespace tovrin {

// left = leftW·W + leftH·H, top = topW·W + topH·H, and so on, for a box of width W and
// height H. Arithmetic in single precision.
struct ResizeCoefficients {
    float leftW = 0.f;
    float leftH = 0.f;
    float topW = 0.f;
    float topH = 0.f;
    float rightW = 0.f;
    float rightH = 0.f;
    float bottomW = 0.f;
    float bottomH = 0.f;

    // The four edges for a box of `width` × `height`, each computed in float.
    VSTGUI::CRect edges(float width, float height) const;
};

// The coefficients applied to the parent's own width and height.
struct ResizeView : ResizeCoefficients {
    // The view's rectangle, in the parent's coordinates (the parent's own origin is not added),
    // for a parent whose rectangle is `parentSize`. Neither rounded nor clamped.
    VSTGUI::CRect place(const VSTGUI::CRect& parentSize) const;
};

// The coefficients applied to the largest box of height-to-width ratio `aspect` that fits the
// parent, centred in it: the view keeps its proportions whatever the parent's shape.
struct ResizeViewA : ResizeCoefficients {
    float aspect = 1.f;

    VSTGUI::CRect place(const VSTGUI::CRect& parentSize) const;
};

} // namespace tovrin
