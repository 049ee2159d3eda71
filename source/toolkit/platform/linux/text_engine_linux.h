// Text on Linux: fontconfig picks the face, Cairo (through FreeType) sets the glyphs. Faces are
// looked up once per family and style and kept for the life of the process. Glyphs are set
// without hinting and with grey antialiasing, so that text measures the same at every size and
// looks the same on every surface. Main (user-interface) thread only.
#pragma once

#include <cairo.h>

#include "toolkit/cfontdesc.h"

namespace VSTGUI {

// The face fontconfig matches for the font's family and style (falling back to DejaVu Sans,
// then to the system's sans face); null when fontconfig finds none.
cairo_font_face_t* cairoFontFace(const CFontDesc& font);

// The options text is set with: no hinting, metrics unhinted, grey antialiasing or none.
const cairo_font_options_t* cairoTextOptions(bool antialias);

} // namespace VSTGUI
