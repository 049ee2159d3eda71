/*
 * Wraps a Cairo ARGB32 image surface as an offscreen context whose draw context paints into it at
 * a scale, and hands out its pixels as bytes, as a PNG, as the surface itself, or measured as
 * TurnedPixels or StillPixels. Every reader first ends drawing so that pending work reaches the
 * image. getDrawContext drops both cached measurements, because a caller holding the context may
 * draw and change the picture. turnedAbout and still rebuild them lazily from the surface memory.
 * createOffscreenContext picks edge antialiasing from the pixel count and delegates to
 * createCairoOffscreenContext, which checks the size and scale first.
 */
#include "toolkit/platform/linux/offscreen_context_linux.h"

#include <cmath>

namespace VSTGUI {

CairoOffscreenContext::CairoOffscreenContext(cairo_surface_t* surface, int32_t width,
                                             int32_t height, double scale, cairo_antialias_t edges)
    : OffscreenContext(width, height), surface(surface),
      context(owned(new CairoDrawContext(surface, CRect(0, 0, width / scale, height / scale), scale,
                                         edges))) {}

CairoOffscreenContext::~CairoOffscreenContext() {
    // Releases the surface reference that the constructor took over from its creator.
    cairo_surface_destroy(surface);
}

CDrawContext* CairoOffscreenContext::getDrawContext() {
    turned.reset();
    unturned.reset();
    return context.get();
}

std::vector<uint8_t> CairoOffscreenContext::readPixels() {
    context->endDraw();
    return readImageSurfacePixels(surface);
}

bool CairoOffscreenContext::savePNG(const std::string& path) {
    context->endDraw();
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* CairoOffscreenContext::finishedSurface() {
    context->endDraw();
    return surface;
}

const TurnedPixels& CairoOffscreenContext::turnedAbout(const CPoint& centre) {
    // A cached measurement is reused only for the same centre and only until getDrawContext clears
    // it.
    if (!turned || turned->centre() != centre) {
        context->endDraw();
        // The stride is in bytes, so dividing by 4 gives it in 32-bit pixels; a 400-byte row is
        // 100 pixels.
        const TurnedPixels::Image picture{
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
            cairo_image_surface_get_stride(surface) / 4, getWidth(), getHeight()};
        turned.emplace(picture, centre);
    }
    return *turned;
}

const StillPixels& CairoOffscreenContext::still() {
    if (!unturned) {
        context->endDraw();
        unturned.emplace(
            PixelImage{reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
                       cairo_image_surface_get_stride(surface) / 4, getWidth(), getHeight()});
    }
    return *unturned;
}

std::unique_ptr<CairoOffscreenContext> createCairoOffscreenContext(int32_t width, int32_t height,
                                                                   double scaleFactor,
                                                                   cairo_antialias_t edges) {
    if (!isValidOffscreenSize(width, height) || !std::isfinite(scaleFactor) || scaleFactor <= 0)
        return nullptr;
    // Cairo reports failure through an error surface, not null, so the status is checked and the
    // surface is still destroyed.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_unique<CairoOffscreenContext>(surface, width, height, scaleFactor, edges);
}

std::unique_ptr<OffscreenContext> createOffscreenContext(int32_t width, int32_t height,
                                                         double scaleFactor) {
    // The product is taken in double so that width times height cannot overflow int32.
    const double pixels = double(width) * height;
    return createCairoOffscreenContext(width, height, scaleFactor,
                                       CairoDrawContext::edgeAntialiasingFor(pixels));
}

} // namespace VSTGUI
