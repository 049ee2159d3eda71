// Sees every key event of a frame before the focus view does. Main (user-interface) thread
// only.
#pragma once

namespace VSTGUI {

class CFrame;
struct KeyboardEvent;

class IKeyboardHook {
public:
    virtual ~IKeyboardHook() = default;

    // Consuming the event keeps it from the views and from hooks registered earlier.
    virtual void onKeyboardEvent(KeyboardEvent& event, CFrame* frame) = 0;
};

} // namespace VSTGUI
