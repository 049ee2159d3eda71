// Hooks that see a view's events before the view does.
// Main (user-interface) thread only.
#pragma once

namespace VSTGUI {

class CView;
struct Event;

class IViewEventListener {
public:
    virtual ~IViewEventListener() = default;

    // Called for every event dispatched to `view`, before the view's own handlers; consuming
    // the event keeps it from the view and from listeners registered earlier.
    virtual void viewOnEvent(CView* view, Event& event) = 0;
};

} // namespace VSTGUI
