// Reads a PNG file into 8-bit RGBA pixels (not premultiplied), rows top to bottom.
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

// False when the file cannot be read or decoded.
bool readPNG(const std::string& path, Image& image);

} // namespace drawtest
