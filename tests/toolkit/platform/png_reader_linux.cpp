// PNG decoding through Cairo.
#include <cairo.h>

#include "png_reader.h"

namespace drawtest {

bool readPNG(const std::string& path, Image& image) {
    // Cairo returns an error surface rather than null on failure, so that surface is destroyed as
    // well.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // Flushes pending drawing before the pixel data is read directly.
    cairo_surface_flush(surface);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.rgba.assign(std::size_t(image.width) * image.height * 4, 0);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stride bytes apart, which can be more than width × 4. Each pixel is one native
        // ARGB32 word with premultiplied colour.
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t pixel = row[x];
            const uint32_t a = pixel >> 24;
            uint8_t* out = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            const uint32_t channels[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
            for (int c = 0; c < 3; ++c)
                out[c] = a ? static_cast<uint8_t>((channels[c] * 255 + a / 2) / a) : 0;
            out[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

} // namespace drawtest
