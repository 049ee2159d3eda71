// Receives the editor's size, so that the controller can store it in its own state and reopen
// the editor at that size. Sizes are in unscaled pixels. Main (user-interface) thread only.
#pragma once

#include <cstdint>

namespace tovrin {

class SizeSaver {
public:
    // The size an editor took while opening: stored, and nothing else. Opening at the
    // remembered size, at the default or at another scale changes nothing the user did.
    virtual void saveOpeningSize(std::int32_t width, std::int32_t height) = 0;
    // A resize by the user or the host after the editor opened: stored; the host is told that
    // the controller state changed only when the resize changes the scale the panel is drawn
    // at, not when it changes only the bands beside the panel.
    virtual void saveSize(std::int32_t width, std::int32_t height) = 0;

protected:
    // Never deleted through this interface.
    ~SizeSaver() = default;
};

} // namespace tovrin
