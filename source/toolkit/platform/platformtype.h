// The kind of native parent window a frame is opened in.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum class PlatformType : int32_t {
    kHWND = 0,
    kNSView = 1,
    kUIView = 2,
    kHWNDTopLevel = 3,
    kX11EmbedWindowID = 4,
    kGdkWindow = 5,
    // The platform's usual child-window type.
    kDefaultNative = -1,
};

} // namespace VSTGUI
