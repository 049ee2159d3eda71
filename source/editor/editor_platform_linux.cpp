#include "editor/editor_platform.h"

#include <cstring>

namespace tovrin {

Steinberg::tresult editorPlatformTypeSupported(Steinberg::FIDString type) {
    if (type && std::strcmp(type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0)
        return Steinberg::kResultTrue;
    return Steinberg::kResultFalse;
}

FrameSettings frameSettingsFor(Steinberg::IPlugFrame* plugFrame) {
    FrameSettings settings;
    if (!plugFrame)
        return settings;
    Steinberg::Linux::IRunLoop* runLoop = nullptr;
    if (plugFrame->queryInterface(Steinberg::Linux::IRunLoop::iid,
                                  reinterpret_cast<void**>(&runLoop)) != Steinberg::kResultOk ||
        !runLoop)
        return settings;
    runLoop->release();
    settings.usable = true;
    return settings;
}

} // namespace tovrin
