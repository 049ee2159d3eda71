// A font as drawing asks for it: a family name, a size and a style. The platform's text engine
// picks the face (Linux: fontconfig; Windows: DirectWrite), falling back to the platform's
// sans face when the family is missing. Reference counted (atomically); immutable.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/cpoint.h"
#include "toolkit/ireference.h"

namespace VSTGUI {

enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
};

class CFontDesc : public AtomicReferenceCounted {
public:
    // `size` is the em size in the units the font is drawn in (context units); sizes that are
    // not positive finite numbers become 12.
    CFontDesc(const std::string& name, CCoord size, int32_t style = kNormalFace);

    const std::string& getName() const { return name; }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }

protected:
    ~CFontDesc() override = default;

private:
    const std::string name;
    const CCoord size;
    const int32_t style;
};

using CFontRef = CFontDesc*;

// How far a line of text reaches, in the font's units: the advance width of the whole line,
// and the font's ascent above and descent below the baseline (both positive).
struct CTextExtent {
    CCoord width = 0;
    CCoord ascent = 0;
    CCoord descent = 0;
};

// Horizontal placement of a string in a rectangle.
enum CHoriTxtAlign : int32_t {
    kLeftText = 0,
    kCenterText,
    kRightText,
};

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values beyond
// U+10FFFF): text engines refuse anything else.
bool isValidUtf8(const std::string& text);

} // namespace VSTGUI
