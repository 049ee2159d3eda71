#include "editor/editor_platform.h"

#include <cstring>

namespace tovrin {

Steinberg::tresult editorPlatformTypeSupported(Steinberg::FIDString type) {
    // Window types of other systems are refused; anything else is opened as a child window.
    if (type && (std::strcmp(type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0 ||
                 std::strcmp(type, "WaylandSurfaceID") == 0))
        return Steinberg::kResultFalse;
    return Steinberg::kResultTrue;
}

FrameSettings frameSettingsFor(Steinberg::IPlugFrame* /*plugFrame*/) {
    FrameSettings settings;
    settings.usable = true;
    return settings;
}

} // namespace tovrin
