// The platform's text engine as drawing contexts and views use it outside a drawing: measuring
// a line of text. Drawing text is each draw-context backend's own (CDrawContext::drawString).
// One implementation per platform file. Main (user-interface) thread only.
#pragma once

#include <string>

#include "toolkit/cfontdesc.h"

namespace VSTGUI {

// How far `utf8` (one line) reaches when set in `font`, in the font's units. Measured without
// hinting, so it scales exactly with the size. All zero when the text is empty or the platform
// cannot set it.
CTextExtent measureText(const CFontDesc& font, const std::string& utf8);

} // namespace VSTGUI
