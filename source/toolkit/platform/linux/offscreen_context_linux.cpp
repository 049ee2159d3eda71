// The offscreen context on Linux: a Cairo ARGB32 image surface.
#include <cairo.h>

#include <cmath>

#include "toolkit/platform/linux/cairo_draw_context_linux.h"
#include "toolkit/platform/offscreen_context.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {
namespace {

class CairoOffscreenContext final : public OffscreenContext {
public:
    CairoOffscreenContext(cairo_surface_t* surface, int32_t width, int32_t height, double scale)
        : OffscreenContext(width, height), surface(surface),
          context(owned(
              new CairoDrawContext(surface, CRect(0, 0, width / scale, height / scale), scale))) {}
    ~CairoOffscreenContext() override { cairo_surface_destroy(surface); }

    CDrawContext* getDrawContext() override { return context.get(); }

    std::vector<uint8_t> readPixels() override {
        context->endDraw();
        const int32_t w = getWidth(), h = getHeight();
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        if (!data)
            return {};
        std::vector<uint8_t> rgba(std::size_t(w) * h * 4);
        for (int32_t y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
            uint8_t* out = rgba.data() + std::size_t(y) * w * 4;
            for (int32_t x = 0; x < w; ++x) {
                // Native-endian premultiplied ARGB.
                const uint32_t pixel = row[x];
                const uint32_t a = pixel >> 24;
                const uint32_t channels[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF,
                                              pixel & 0xFF};
                for (int c = 0; c < 3; ++c)
                    out[4 * x + c] =
                        a == 0 ? 0 : static_cast<uint8_t>((channels[c] * 255 + a / 2) / a);
                out[4 * x + 3] = static_cast<uint8_t>(a);
            }
        }
        return rgba;
    }

    bool savePNG(const std::string& path) override {
        context->endDraw();
        return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    }

private:
    cairo_surface_t* surface;
    SharedPointer<CairoDrawContext> context;
};

} // namespace

std::unique_ptr<OffscreenContext> createOffscreenContext(int32_t width, int32_t height,
                                                         double scaleFactor) {
    if (!isValidOffscreenSize(width, height) || !std::isfinite(scaleFactor) || scaleFactor <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<CairoOffscreenContext>(surface, width, height, scaleFactor);
}

} // namespace VSTGUI
