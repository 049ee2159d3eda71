// The editor's own menu: what it offers and what each item does. It shows in the host's
// context menu where the host gives one, else in the editor's own pop-up. An item is one value
// of MenuAction, its entry in PluginController::menuEntries and its case in runMenuAction.
// Main (user-interface) thread only.
#pragma once

#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <cstdint>
#include <string>

namespace tovrin {

class PluginController;

enum class MenuAction : std::int32_t {
    resetToDefaults,
    copySettings,
    pasteSettings,
    about,
};

struct MenuEntry {
    MenuAction action;
    std::string title; // UTF-8
    bool enabled = true;
};

// A target for the host's context menu that runs `action` on `controller`, which it holds: the
// host may keep the target after the editor is gone. Count 1, for the caller to release.
Steinberg::Vst::IContextMenuTarget* createMenuTarget(PluginController* controller,
                                                      MenuAction action);

} // namespace tovrin
