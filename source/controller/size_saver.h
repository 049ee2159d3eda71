// Receives the editor's size whenever it changes, so that the controller can store it in its
// own state and reopen the editor at that size. Sizes are in unscaled pixels. Main
// (user-interface) thread only.
#pragma once

#include <cstdint>

namespace tovrin {

class SizeSaver {
public:
    virtual void saveSize(std::int32_t width, std::int32_t height) = 0;

protected:
    // Never deleted through this interface.
    ~SizeSaver() = default;
};

} // namespace tovrin
