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
        return readImageSurfacePixels(surface);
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
