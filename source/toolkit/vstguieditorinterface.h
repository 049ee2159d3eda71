// What a frame asks of the editor that owns it. Every operation has a default, so an editor
// overrides only what it needs. Main (user-interface) thread only.
#pragma once

#include <cstdint>

#include "toolkit/crect.h"

namespace VSTGUI {

class CFrame;

class VSTGUIEditorInterface {
public:
    // Never called by the toolkit; kept for editors that expect it.
    virtual void doIdleStuff() {}
    // The knob mode (CKnobMode) the editor wants, or -1 for the frame's default.
    virtual int32_t getKnobMode() const { return -1; }
    // A control with tag `index` begins or ends a user gesture.
    virtual void beginEdit(int32_t /*index*/) {}
    virtual void endEdit(int32_t /*index*/) {}
    // Asked before the frame changes its size (window pixels); false keeps the old size.
    virtual bool beforeSizeChange(const CRect& /*newSize*/, const CRect& /*oldSize*/) {
        return true;
    }
    virtual CFrame* getFrame() const { return frame; }

protected:
    VSTGUIEditorInterface() = default;
    virtual ~VSTGUIEditorInterface() = default;

    // The open frame, or null. Set and cleared by the editor, never by the frame.
    CFrame* frame = nullptr;
};

} // namespace VSTGUI
