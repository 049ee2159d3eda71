// Helpers shared by the SVG parser tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "svg/svg_parser.h"

namespace svgtest {

struct ImageDeleter {
    void operator()(NSVGimage* image) const { nsvgDelete(image); }
};
using Image = std::unique_ptr<NSVGimage, ImageDeleter>;

inline Image parse(const std::string& text, const char* units = "px", float dpi = 96.0f) {
    return Image(nsvgParse(text.c_str(), units, dpi));
}

// A document of the given size around `body`.
inline std::string doc(const std::string& body,
                       const std::string& rootAttributes = "width='100' height='100'") {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + rootAttributes + ">" + body + "</svg>";
}

inline int countShapes(const NSVGimage* image) {
    int n = 0;
    for (const NSVGshape* s = image ? image->shapes : nullptr; s; s = s->next)
        ++n;
    return n;
}

inline int countPaths(const NSVGshape* shape) {
    int n = 0;
    for (const NSVGpath* p = shape->paths; p; p = p->next)
        ++n;
    return n;
}

// The start point and the end point of every segment.
inline std::vector<std::pair<float, float>> segmentEnds(const NSVGpath* path) {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < path->npts; i += 3)
        out.emplace_back(path->pts[2 * i], path->pts[2 * i + 1]);
    return out;
}

// Applies a gradient matrix [a b c d e f] to a point.
inline std::pair<float, float> gradientPoint(const NSVGgradient* g, float x, float y) {
    return {g->xform[0] * x + g->xform[2] * y + g->xform[4],
            g->xform[1] * x + g->xform[3] * y + g->xform[5]};
}

// The structural promises of every parsed image: returns an empty string when they hold.
std::string checkInvariants(const NSVGimage* image);

} // namespace svgtest
