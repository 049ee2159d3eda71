// Layout policies for the editor's views: each edge of a view is a fixed linear function of its
// parent's current width and height, so the whole editor scales with its window. Plain
// structures (no virtual functions); the coefficients are set once from the layout's constants.
#pragma once

#include "toolkit/crect.h"

namespace tovrin {

// left = leftW·W + leftH·H, top = topW·W + topH·H, and so on, with W and H the parent's width
// and height. Arithmetic in single precision.
struct ResizeView {
    float leftW = 0.f;
    float leftH = 0.f;
    float topW = 0.f;
    float topH = 0.f;
    float rightW = 0.f;
    float rightH = 0.f;
    float bottomW = 0.f;
    float bottomH = 0.f;

    // The view's rectangle, in the parent's coordinates (the parent's own origin is not added),
    // for a parent whose rectangle is `parentSize`. Neither rounded nor clamped.
    VSTGUI::CRect place(const VSTGUI::CRect& parentSize) const;
};

// As ResizeView, applied to the largest box of height-to-width ratio `aspect` that fits the
// parent, centred in it: the view keeps its proportions whatever the parent's shape.
struct ResizeViewA {
    float leftW = 0.f;
    float leftH = 0.f;
    float topW = 0.f;
    float topH = 0.f;
    float rightW = 0.f;
    float rightH = 0.f;
    float bottomW = 0.f;
    float bottomH = 0.f;
    float aspect = 1.f;

    VSTGUI::CRect place(const VSTGUI::CRect& parentSize) const;
};

} // namespace tovrin
