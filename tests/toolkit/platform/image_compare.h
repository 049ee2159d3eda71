// Compares two RGBA pictures of the same size the way they look: colours weighted by their
// alpha, so that fully transparent pixels are equal whatever their colour.
#pragma once

#include <string>

#include "test_platform.h"

namespace drawtest {

struct Difference {
    // Mean over all pixels of the largest channel difference, 0 ... 255.
    double mean = 0;
    // The largest difference of any pixel from the closest of the reference's pixels in its
    // 3 x 3 neighbourhood, 0 ... 255: edges a fraction of a pixel apart, or drawn with and
    // without antialiasing, stay small; a missing or moved shape does not.
    int worst = 0;
    // Pixels counted in `worst` above `tolerance`.
    int badPixels = 0;
};

Difference compare(const Image& ours, const Image& reference, int tolerance);

// Saves a picture of the differences (black: equal, red: up to 255) as PNG, drawn on the shared
// canvas of that size. False on failure.
bool saveDifference(const Image& ours, const Image& reference, const std::string& path);

} // namespace drawtest
