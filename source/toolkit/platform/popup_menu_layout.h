// Where the items of a pop-up menu lie and how the toolkit draws them, for platforms whose
// menus the toolkit draws itself. Window pixels, the menu's top-left corner at (0, 0).
// Main (user-interface) thread only.
#pragma once

#include <vector>

#include "toolkit/cdrawcontext.h"
#include "toolkit/crect.h"
#include "toolkit/popupmenu.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {

class PopupMenuLayout {
public:
    explicit PopupMenuLayout(const PopupMenuSpec& spec);

    // The whole menu's size in whole pixels.
    CPoint size() const { return extent; }
    // The item under `where`, or -1.
    int32_t itemAt(const CPoint& where) const;
    // The enabled item after (`step` 1) or before (-1) `from`, wrapping round; `from` -1 starts
    // at an end. -1 when no item is enabled.
    int32_t step(int32_t from, int32_t direction) const;
    bool isEnabled(int32_t item) const;
    // Paints the menu with `highlighted` (or -1 for none) marked.
    void draw(CDrawContext& context, int32_t highlighted) const;

private:
    std::vector<PopupMenuItem> items;
    SharedPointer<CFontDesc> font;
    std::vector<CRect> rows;
    CPoint extent;
};

} // namespace VSTGUI
