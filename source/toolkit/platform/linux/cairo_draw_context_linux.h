// The Cairo backend of CDrawContext: draws on any Cairo surface (an image in memory, an X11
// back buffer). Main (user-interface) thread only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/cdrawcontext.h"
#include "toolkit/platform/gradient_pixels.h"
#include "toolkit/platform/pixel_image.h"

namespace VSTGUI {

class CairoDrawContext : public CDrawContext {
public:
    // Draws on `surface` (referenced while the context lives), which spans `size` in context
    // units at `scaleFactor` device pixels per unit.
    CairoDrawContext(cairo_surface_t* surface, const CRect& size, double scaleFactor = 1.0);
    // The same with `edges` as the antialiasing of antialiased edges.
    CairoDrawContext(cairo_surface_t* surface, const CRect& size, double scaleFactor,
                     cairo_antialias_t edges);

    // Surfaces of at least this many pixels are antialiased with 4 x 4 samples a pixel instead
    // of Cairo's finer default: only screens of 4K class have windows that large, their
    // pixels are too small to show the difference, and edges then rasterise in about a third
    // of the time, which keeps a full redraw of such a window within a 60 Hz frame.
    static constexpr double kLargeSurfacePixels = 2e6;
    // The antialiasing of antialiased edges on a surface of `devicePixels` pixels.
    static cairo_antialias_t edgeAntialiasingFor(double devicePixels);

    // Layers are kept on large surfaces only, where drawing is dear: there, pictures laid
    // down again cost a copy (turned: an interpolation) of the pixels they cover. On smaller
    // surfaces everything is drawn directly, as it always was.
    std::unique_ptr<OffscreenContext> createLayer(int32_t width, int32_t height) override;
    bool drawLayer(OffscreenContext& layer, const CPoint& origin, double radians,
                   const CPoint& center) override;

    // Kept pixels: surfaces that are ARGB32 images in memory.
    bool keepOpaquePixels(const CRect& deviceRect, KeptPixels& kept) override;
    bool canPutOpaquePixels(const KeptPixels& kept) const override;
    void putOpaquePixels(const KeptPixels& kept) override;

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
    void platformDrawString(const CFontDesc& font, const std::string& utf8, const CPoint& origin,
                            const CGraphicsTransform& toDevice, const CColor& color,
                            bool antialias) override;

private:
    // Saves the Cairo state and sets clip and antialiasing; false (state restored) when the
    // transform cannot be used.
    bool begin(const CGraphicsTransform& toDevice);
    void addPath(const CGraphicsPath& path);
    // Fills the current path (device space) with a linear gradient, or a radial one whose focus
    // is its centre, coloured by GradientPixels; false (nothing drawn) for other gradients, for
    // geometry beyond double range and when no memory is left for the pixels.
    // `hull` (device pixels) holds every pixel the path touches.
    bool fillWithGradientPixels(const CGradient& gradient, const GradientGeometry& geometry,
                                const CRect& hull);
    // The surface's pixels within `clip` (device pixels), flushed for writing them directly
    // (mark them dirty after); false when the surface is no ARGB32 image in memory.
    bool pixelsWithin(const CRect& clip, PixelTarget& target);

    cairo_surface_t* surface;
    cairo_t* cr;
    const cairo_antialias_t
        edgeAntialiasing; // the antialiasing of the draw mode's antialiased edges
    // The colour table of `gradient` under the current global alpha, from the recently used
    // ones when it is among them.
    const GradientPixels& gradientColours(const CGradient& gradient);

    // Pixels of the largest gradient fill so far, kept to save allocations.
    std::unique_ptr<uint32_t[]> gradientPixels;
    size_t gradientPixelCount = 0;
    // Colour tables of the gradients used last, most recent first: a redraw fills with the
    // same few gradients again and again.
    struct RecentGradient {
        GradientColorStopMap stops;
        std::unique_ptr<GradientPixels> colours;
    };
    static constexpr size_t maxRecentGradients = 32;
    std::vector<RecentGradient> recentGradients;
};

// The pixels of an ARGB32 or RGB24 image surface as rows of 8-bit red, green, blue, alpha (not
// premultiplied), top to bottom. Empty for other surfaces.
std::vector<uint8_t> readImageSurfacePixels(cairo_surface_t* surface);

} // namespace VSTGUI
