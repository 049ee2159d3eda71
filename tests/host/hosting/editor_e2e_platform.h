// What the editor's end-to-end test does differently on each platform: the user's hand on the
// pointer, the host window type the editor is attached to, and what the process holds. One
// implementation per platform file.
#pragma once

#include "hosting/editor_window.h"

#include "pluginterfaces/base/ftypes.h"

#include <memory>
#include <string>

namespace tovrin::test {

// Pointer input as a user's hand makes it: moved and pressed in the system's own input queue,
// so that the window system finds the window under the pointer, counts double-clicks and
// captures the mouse as it would for a user.
class UserPointer {
public:
    enum class Button { left, right };

    // Input aimed at `window`'s client area (window pixels).
    static std::unique_ptr<UserPointer> create(tovrin_host::EditorWindow& window);
    virtual ~UserPointer() = default;

    virtual void moveTo(int x, int y) = 0;
    virtual void press(Button button) = 0;
    virtual void release(Button button) = 0;
    void click(Button button) {
        press(button);
        release(button);
    }
    // Two clicks close enough together for the system to count a double-click, however busy
    // the machine is.
    virtual void doubleClick(Button button) {
        click(button);
        click(button);
    }
    // Waits until the system has taken everything sent so far.
    virtual void sync() = 0;

    // Keys a user types in an open menu.
    enum class Key { escape, down, enter };
    virtual void typeKey(Key key) = 0;
    // Whether an open menu holds the thread until it closes (the system's menus on Windows):
    // a test cannot type into it then.
    virtual bool menusHoldTheThread() const { return false; }
};

// The window type an editor of this platform accepts from a host.
Steinberg::FIDString hostWindowType();

// What the process holds that an editor could leak (descriptors; handles, windows and heap
// bytes), as text: equal before and after opening and closing editors when nothing leaked.
std::string heldResources();

} // namespace tovrin::test
