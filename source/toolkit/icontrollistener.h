// Receives a control's value changes and the begin and end of its user gestures.
// Main (user-interface) thread only.
#pragma once

#include <cstdint>

#include "toolkit/cbuttonstate.h"

namespace VSTGUI {

class CControl;

class IControlListener {
public:
    virtual ~IControlListener() = default;

    virtual void valueChanged(CControl* control) = 0;
    // Offered a click with a modifier held before the control sees it; non-zero means the
    // listener took the click and the control must not handle it.
    virtual int32_t controlModifierClicked(CControl* /*control*/, CButtonState /*button*/) {
        return 0;
    }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
    virtual void controlTagWillChange(CControl* /*control*/) {}
    virtual void controlTagDidChange(CControl* /*control*/) {}
};

} // namespace VSTGUI
