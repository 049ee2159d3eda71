// A picture laid over other pixels turned about a point, for drawing backends that keep
// pictures drawn once (layers) and lay them down again at any angle. Pixels are premultiplied
// 0xAARRGGBB words. Each target pixel takes the picture's colour at its centre, mapped back
// through the turn and interpolated between the four nearest picture pixels (bilinear), and
// is composited under it (source over). Only target pixels the picture can reach are visited:
// the picture's painted pixels are measured once, as a box and as a ring about the turning
// point, and the turn keeps that ring where it is.
// User-interface thread; keeps a copy (and a transposed copy) of the painted part of the
// picture, and allocates nothing while drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/cpoint.h"
#include "toolkit/platform/pixel_image.h"

namespace VSTGUI {

class TurnedPixels {
public:
    using Image = PixelImage;
    using Target = PixelTarget;

    // Measures `picture`'s painted (not fully transparent) pixels about `centre`, the turning
    // point in the picture's pixel coordinates, and copies them.
    TurnedPixels(const Image& picture, CPoint centre);

    // Lays the picture over `target`, turned by `radians` (clockwise with y growing downwards)
    // about its centre, which lands on `at` (target pixel coordinates). At a turn of 0 with
    // `at` a whole number of pixels away from the centre, picture pixels land on target
    // pixels unchanged.
    void drawOver(const Target& target, CPoint at, double radians) const;

    CPoint centre() const { return turningPoint; }
    // False when nothing in the picture is painted.
    bool painted() const { return contentRight > contentLeft; }

private:
    CPoint turningPoint;
    // Painted pixels: the box columns contentLeft ... contentRight - 1, rows contentTop ...
    // contentBottom - 1, all of them between innerRadius and outerRadius from the centre.
    int contentLeft = 0;
    int contentTop = 0;
    int contentRight = 0;
    int contentBottom = 0;
    double innerRadius = 0;
    double outerRadius = 0;
    // The painted box with a transparent border of one pixel on the left and top and two on
    // the right and bottom (so every pixel read is inside), where its pixel (0, 0) lies in the
    // picture, and the box transposed.
    int copyLeft = 0;
    int copyTop = 0;
    int copyWidth = 0;
    int copyHeight = 0;
    std::vector<uint32_t> straight;
    std::vector<uint32_t> transposed;
};

} // namespace VSTGUI
