// The offscreen context on Linux: a Cairo ARGB32 image surface, also the Cairo backend's
// layers, which remember where their picture is painted and how it reaches out when turned.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>

#include "toolkit/platform/linux/cairo_draw_context_linux.h"
#include "toolkit/platform/offscreen_context.h"
#include "toolkit/platform/still_pixels.h"
#include "toolkit/platform/turned_pixels.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {

class CairoOffscreenContext final : public OffscreenContext {
public:
    // Takes over `surface` (an ARGB32 image of width x height); its context draws with
    // `edges` antialiasing on antialiased edges.
    CairoOffscreenContext(cairo_surface_t* surface, int32_t width, int32_t height, double scale,
                          cairo_antialias_t edges);
    ~CairoOffscreenContext() override;

    // Also forgets the measurements below: the picture may change.
    CDrawContext* getDrawContext() override;
    std::vector<uint8_t> readPixels() override;
    bool savePNG(const std::string& path) override;

    // The image with everything drawn so far.
    cairo_surface_t* finishedSurface();
    // The picture's painted pixels measured for turning about `centre` (picture pixels);
    // measured again when the centre differs or the context was asked for since.
    const TurnedPixels& turnedAbout(const CPoint& centre);
    // The picture's painted pixels measured for laying it unturned; measured again when the
    // context was asked for since.
    const StillPixels& still();

private:
    cairo_surface_t* surface;
    SharedPointer<CairoDrawContext> context;
    std::optional<TurnedPixels> turned;
    std::optional<StillPixels> unturned;
};

// A transparent image of width x height pixels (a valid offscreen size) whose context draws
// at `scaleFactor` (> 0) device pixels per unit with `edges` antialiasing; null when Cairo
// cannot make it.
std::unique_ptr<CairoOffscreenContext> createCairoOffscreenContext(int32_t width, int32_t height,
                                                                   double scaleFactor,
                                                                   cairo_antialias_t edges);

} // namespace VSTGUI
