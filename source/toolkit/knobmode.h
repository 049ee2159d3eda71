// How a knob turns a mouse drag into a value.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum CKnobMode : int32_t {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

} // namespace VSTGUI
