// What differs between platforms for the editor: which window types it accepts from a host, and
// what a frame needs from the host to open (on Linux the host's run loop, which carries the X
// connection and every timer). One implementation per platform file.
// Main (user-interface) thread only.
#pragma once

#include "pluginterfaces/gui/iplugview.h"
#include "toolkit/platform/iplatformframe.h"

#include <memory>

namespace tovrin {

// The editor's answer to IPlugView::isPlatformTypeSupported: kResultTrue or kResultFalse.
Steinberg::tresult editorPlatformTypeSupported(Steinberg::FIDString type);

// What the frame is opened with.
struct FrameSettings {
    // False when the host lacks something the platform cannot open a frame without.
    bool usable = false;
    // Backend settings for CFrame::open, or null when the platform needs none.
    std::unique_ptr<VSTGUI::IPlatformFrameConfig> config;
};

// The settings for a frame opened for the host whose frame is `plugFrame` (may be null).
FrameSettings frameSettingsFor(Steinberg::IPlugFrame* plugFrame);

} // namespace tovrin
