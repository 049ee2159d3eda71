// Text on Windows: DirectWrite sets the glyphs in the font's family, or in Segoe UI, Tahoma or
// Arial, the first of them the system has (Wine has no Segoe UI). The factory and the text
// formats are made once and kept for the life of the process. Main (user-interface) thread
// only.
#pragma once

#include <dwrite.h>

#include <string>

#include "toolkit/cfontdesc.h"

namespace VSTGUI {

// A layout of `utf8` set in `font` (a reference the caller releases), and the distance from
// its top to the baseline, in the font's units; null when DirectWrite cannot set it.
IDWriteTextLayout* createTextLayout(const CFontDesc& font, const std::string& utf8,
                                    float& baseline);

} // namespace VSTGUI
