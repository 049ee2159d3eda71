// Test scenes drawn through CDrawContext; each has a twin SVG document in scenes/ that an
// independent renderer turns into the expected picture.
#pragma once

#include <vector>

#include "toolkit/cdrawcontext.h"

namespace drawtest {

struct Scene {
    const char* name; // also the SVG file's base name
    int width;
    int height;
    void (*draw)(VSTGUI::CDrawContext& context);
    // What Wine's Direct2D does not draw, which this scene needs; null for nothing.
    const char* wineLacks = nullptr;
};

const std::vector<Scene>& scenes();

} // namespace drawtest
