// A parsed SVG document owned by a test.
#pragma once

#include <memory>
#include <string>

#include "svg/svg_parser.h"

namespace views_test {

struct ImageDeleter {
    void operator()(NSVGimage* image) const { nsvgDelete(image); }
};
using ParsedImage = std::unique_ptr<NSVGimage, ImageDeleter>;

// Parses as the views do: pixels at 96 dots per inch.
inline ParsedImage parseSvg(const std::string& text) {
    return ParsedImage(nsvgParse(text.c_str(), "px", 96));
}

} // namespace views_test
