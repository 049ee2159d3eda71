// The pixels of linear gradients and of radial gradients whose focus is their centre, for
// drawing backends whose own gradients are slow in software. Pixels are premultiplied
// 0xAARRGGBB words; each is coloured at its centre (x + 0.5, y + 0.5), with the stops
// interpolated between unpremultiplied colours and padded beyond the first and last stop.
// User-interface thread; holds a table of colours and allocates nothing else.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/cgradient.h"
#include "toolkit/cpoint.h"

namespace VSTGUI {

class GradientPixels {
public:
    // The colours of `stops` (non-empty) at every position 0 ... 1 along the gradient.
    explicit GradientPixels(const GradientColorStopMap& stops);

    // A block of `width` x `height` pixels whose top-left pixel is (`left`, `top`), written
    // into rows `stride` words apart from `pixels`.
    struct Block {
        uint32_t* pixels;
        int stride;
        int left;
        int top;
        int width;
        int height;
    };

    // Colours `block` with the gradient laid from `start` (position 0) to `end` (position 1),
    // in device pixels; the two must differ.
    void renderLinear(const Block& block, CPoint start, CPoint end) const;
    // Colours `block` with the gradient laid from `centre` (0) out to `radius` (1, > 0).
    void renderConcentric(const Block& block, CPoint centre, double radius) const;

    // The colour at `position` along the gradient.
    uint32_t colourAt(double position) const;

private:
    // Colours at evenly spaced positions 0 ... 1. Neighbouring entries differ by less than a
    // colour level unless two stops lie within 1/256 of each other with colours far apart; a
    // table is cheap enough to build for every fill of a redraw.
    static constexpr int steps = 1024;
    std::array<uint32_t, steps + 1> table{};
};

} // namespace VSTGUI
