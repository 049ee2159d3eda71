/*
 * Linux answers for the editor: only the X11 embed-window type is accepted, and a frame can open
 * only when the host's IPlugFrame also offers a Linux run loop, which is wrapped in a HostRunLoop
 * and handed to the toolkit through an X11 frame config.
 */
#include "editor/editor_platform.h"

#include "editor/host_run_loop_linux.h"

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
    // A failed query or a null result returns settings with usable still false, so the editor
    // declines to open a frame.
    if (plugFrame->queryInterface(Steinberg::Linux::IRunLoop::iid,
                                  reinterpret_cast<void**>(&runLoop)) != Steinberg::kResultOk ||
        !runLoop)
        return settings;
    auto config = std::make_unique<VSTGUI::X11::FrameConfig>();
    config->runLoop = VSTGUI::owned(static_cast<VSTGUI::X11::IRunLoop*>(new HostRunLoop(runLoop)));
    // HostRunLoop takes its own reference in its constructor, so the one added by queryInterface
    // is dropped here.
    runLoop->release();
    settings.config = std::move(config);
    settings.usable = true;
    return settings;
}

} // namespace tovrin
