// Told about every view that joins or leaves a frame's attached view tree.
// Main (user-interface) thread only.
#pragma once

namespace VSTGUI {

class CFrame;
class CView;

class IViewAddedRemovedObserver {
public:
    virtual ~IViewAddedRemovedObserver() = default;

    // `view` has become attached to `frame`'s tree (the frame itself first when it opens,
    // then each view of a subtree, parent before children).
    virtual void onViewAdded(CFrame* frame, CView* view) = 0;
    // `view` is about to leave `frame`'s tree (children before their parent); it is still
    // linked to its parent and frame during the call.
    virtual void onViewRemoved(CFrame* frame, CView* view) = 0;
};

} // namespace VSTGUI
