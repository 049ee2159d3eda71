// What the drawing tests need from the platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drawtest {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Reads a PNG file into 8-bit RGBA pixels (not premultiplied), rows top to bottom. False when
// the file cannot be read or decoded.
bool readPNG(const std::string& path, Image& image);

// True when the program runs under Wine, whose Direct2D lacks some features.
bool runningUnderWine();

} // namespace drawtest
