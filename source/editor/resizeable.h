// Resizeable<T, R>: the toolkit view class T laid out by the policy R (ResizeView or
// ResizeViewA). Each time its parent's size changes the view recomputes its own rectangle from
// the parent's width and height; a container then lays out its own children in its new size.
// T must accept any rectangle later through setViewSize, derive whatever depends on its size
// there or when drawing (never from the constructor's empty rectangle), and not override
// parentSizeChanged itself. Main (user-interface) thread only.
#pragma once

#include <type_traits>
#include <utility>

#include "editor/resize_view.h"
#include "toolkit/cview.h"
#include "toolkit/cviewcontainer.h"

namespace tovrin {

template <typename T, typename R> class Resizeable : public T, public R {
public:
    // Constructs T with an empty rectangle followed by `args` (T's own arguments after its
    // size), and the policy from `policy`.
    template <typename... Args>
    explicit Resizeable(const R& policy, Args&&... args)
        : T(VSTGUI::CRect(), std::forward<Args>(args)...), R(policy) {}

    // Places the view in its parent's current size (nothing without a parent), invalidating it
    // when the rectangle changed; a container then tells its children.
    void parentSizeChanged() override {
        if (const VSTGUI::CView* parent = this->getParentView())
            T::setViewSize(R::place(parent->getViewSize()), true);
        if constexpr (std::is_base_of_v<VSTGUI::CViewContainer, T>)
            this->VSTGUI::CViewContainer::parentSizeChanged();
    }

protected:
    ~Resizeable() override = default;
};

} // namespace tovrin
