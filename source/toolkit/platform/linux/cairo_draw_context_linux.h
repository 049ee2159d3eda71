// The Cairo backend of CDrawContext: draws on any Cairo surface (an image in memory, an X11
// back buffer). Main (user-interface) thread only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "toolkit/cdrawcontext.h"

namespace VSTGUI {

class CairoDrawContext : public CDrawContext {
public:
    // Draws on `surface` (referenced while the context lives), which spans `size` in context
    // units at `scaleFactor` device pixels per unit.
    CairoDrawContext(cairo_surface_t* surface, const CRect& size, double scaleFactor = 1.0);

    // Flushes drawing to the surface.
    void endDraw() override;
    cairo_surface_t* getSurface() const { return surface; }

protected:
    ~CairoDrawContext() override;

    void platformDrawPath(const CGraphicsPath& path, PathDrawMode mode,
                          const CGraphicsTransform& toDevice) override;
    void platformFillGradient(const CGraphicsPath& path, const CGradient& gradient,
                              const GradientGeometry& geometry, bool evenOdd,
                              const CGraphicsTransform& toDevice) override;
    void platformClearRect(const CRect& deviceRect) override;

private:
    // Saves the Cairo state and sets clip and antialiasing; false (state restored) when the
    // transform cannot be used.
    bool begin(const CGraphicsTransform& toDevice);
    void addPath(const CGraphicsPath& path);

    cairo_surface_t* surface;
    cairo_t* cr;
};

// The pixels of an ARGB32 or RGB24 image surface as rows of 8-bit red, green, blue, alpha (not
// premultiplied), top to bottom. Empty for other surfaces.
std::vector<uint8_t> readImageSurfacePixels(cairo_surface_t* surface);

} // namespace VSTGUI
