// An image in memory to draw on with a CDrawContext, for tests, views and snapshots: Cairo's
// image surface on Linux, a WIC bitmap under Direct2D on Windows. Pixels start transparent.
// One thread at a time (Windows: a thread that may use COM).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/cdrawcontext.h"

namespace VSTGUI {

class OffscreenContext {
public:
    // The largest surface made: each side and the pixel count.
    static constexpr int32_t kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;

    virtual ~OffscreenContext() = default;

    // The context drawing on the image, in units of 1 / scale factor pixels. Owned by this
    // object (remember() it to keep it longer; it then draws nowhere once this is gone).
    virtual CDrawContext* getDrawContext() = 0;
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }

    // Finishes pending drawing and returns the pixels: rows top to bottom, 4 bytes each (red,
    // green, blue, alpha), not premultiplied. Empty on failure.
    virtual std::vector<uint8_t> readPixels() = 0;
    // Finishes pending drawing and writes the image as a PNG file. False on failure.
    virtual bool savePNG(const std::string& path) = 0;

protected:
    OffscreenContext(int32_t width, int32_t height) : width(width), height(height) {}

private:
    int32_t width;
    int32_t height;
};

// True for sizes an offscreen surface can have: 1 ... kMaxSide on each side and at most
// kMaxPixels in all.
bool isValidOffscreenSize(int32_t width, int32_t height);

// A transparent width × height pixel image; its context's surface is (0, 0, width / scale,
// height / scale). Null for an invalid size or scale, or when the platform cannot make one.
std::unique_ptr<OffscreenContext> createOffscreenContext(int32_t width, int32_t height,
                                                         double scaleFactor = 1.0);

} // namespace VSTGUI
