// Offscreen images shared by the tests of one program: making one is slow under Wine.
#pragma once

#include "toolkit/platform/offscreen_context.h"

namespace drawtest {

// The program's image of `width` x `height` pixels, cleared to transparent, its context's
// state as when it was made. Null when none can be made.
VSTGUI::OffscreenContext* sharedCanvas(int width, int height);

} // namespace drawtest
