// A plug-in's editor in a real window, with the plug-in loaded and its preset and settings
// applied: what `gui` and `snapshot` share. The view is released before the plug-in.
#pragma once

#include "commands/gui.h"
#include "hosting/editor_window.h"
#include "hosting/plugin_instance.h"

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>

namespace tovrin_host {

struct OpenEditor {
    // The largest block the plug-in is started for, and the block its edits are delivered in.
    static constexpr int blockFrames = 512;

    LoadedPlugin plugin;
    Steinberg::IPlugView* view = nullptr;
    std::unique_ptr<EditorWindow> window;

    ~OpenEditor() {
        window.reset();
        if (view)
            view->release();
    }

    // Loads the plug-in, applies the preset and settings, starts it and opens its editor in a
    // window. False with a one-line error.
    bool open(const GuiOptions& options, std::string& error);
};

} // namespace tovrin_host
