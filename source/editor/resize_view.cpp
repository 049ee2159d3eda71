#include "editor/resize_view.h"

namespace tovrin {

using VSTGUI::CRect;

namespace {

struct ParentSize {
    float width;
    float height;
};

// Width and height are taken in double, then narrowed.
ParentSize parentSizeOf(const CRect& parent) {
    return {static_cast<float>(parent.right - parent.left),
            static_cast<float>(parent.bottom - parent.top)};
}

} // namespace

CRect ResizeCoefficients::edges(float w, float h) const {
    const float left = leftW * w + leftH * h;
    const float top = topW * w + topH * h;
    const float right = rightW * w + rightH * h;
    const float bottom = bottomW * w + bottomH * h;
    return CRect(left, top, right, bottom);
}

CRect ResizeView::place(const CRect& parentSize) const {
    const auto [w, h] = parentSizeOf(parentSize);
    return edges(w, h);
}

CRect ResizeViewA::place(const CRect& parentSize) const {
    const auto [w, h] = parentSizeOf(parentSize);
    float boxW;
    float boxH;
    double x0 = 0.;
    double y0 = 0.;
    if (h / w > aspect) { // relatively taller than the box
        boxW = w;
        boxH = aspect * w;
        const float spare = h - boxH;
        y0 = static_cast<double>(spare) / 2.;
    } else { // relatively wider, exactly the ratio, or empty
        boxH = h;
        boxW = h / aspect;
        const float spare = w - boxW;
        x0 = static_cast<double>(spare) / 2.;
    }
    // The edges are widened to double before the offsets are added.
    return edges(boxW, boxH).offset(x0, y0);
}

} // namespace tovrin
