// A pop-up menu as a frame shows it: a column of items, each chosen by index. The platform
// draws it (Linux: a window of its own drawn by the toolkit; Windows: the system's menu) and
// reports the choice once, or -1 when the user dismissed it (Escape, a click outside).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/cpoint.h"

namespace VSTGUI {

struct PopupMenuItem {
    std::string title; // UTF-8
    bool enabled = true;
};

struct PopupMenuSpec {
    std::vector<PopupMenuItem> items;
    // The menu's top-left corner, in the frame's coordinates.
    CPoint where;
    // The size of the items' text, in window pixels (where the platform draws it).
    CCoord fontSize = 13;
};

// Called once with the chosen item's index, or -1.
using PopupMenuDone = std::function<void(int32_t)>;

} // namespace VSTGUI
