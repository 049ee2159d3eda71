// PNG decoding through Cairo; never under Wine.
#include <cairo.h>

#include "test_platform.h"
#include "toolkit/platform/linux/cairo_draw_context_linux.h"

namespace drawtest {

// Decoding is done by Cairo, and the unpacking into RGBA by readImageSurfacePixels. An empty pixel
// result counts as failure, even when the decode succeeded.
bool readPNG(const std::string& path, Image& image) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        image.rgba = VSTGUI::readImageSurfacePixels(surface);
    }
    cairo_surface_destroy(surface);
    return ok && !image.rgba.empty();
}

bool runningUnderWine() {
    // The Linux build never runs under Wine.
    return false;
}

} // namespace drawtest
