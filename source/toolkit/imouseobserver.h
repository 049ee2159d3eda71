// Watches the mouse over a whole frame: every mouse down, move and up before any view sees
// it, and the pointer entering and leaving views. Main (user-interface) thread only.
#pragma once

namespace VSTGUI {

class CFrame;
class CView;
struct MouseEvent;

class IMouseObserver {
public:
    virtual ~IMouseObserver() = default;

    // The pointer entered or left `view` (the view comes first, the frame second).
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    // A mouse down, move or up (position in frame coordinates); consuming it keeps it from
    // every view.
    virtual void onMouseEvent(MouseEvent& event, CFrame* frame) = 0;
};

} // namespace VSTGUI
