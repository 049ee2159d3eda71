/*
 * Drawing goes through Cairo: each platform call runs begin(), which saves the Cairo state, clips
 * to the device clip, sets the edge antialiasing and loads the transform, then builds the path or
 * text, draws it and restores the state. Gradient fills are coloured from cached colour tables
 * into a reusable pixel buffer when the geometry allows, and otherwise fall back to a Cairo
 * pattern. Layer pictures and kept opaque pixels bypass Cairo where the surface is an ARGB32 image
 * in memory: pixelsWithin() flushes it and exposes its rows, and the surface is marked dirty after
 * the direct writes. readImageSurfacePixels() turns premultiplied surface pixels into straight
 * RGBA bytes.
 */
#include "toolkit/platform/linux/cairo_draw_context_linux.h"

#include "toolkit/platform/gradient_pixels.h"
#include "toolkit/platform/linux/offscreen_context_linux.h"
#include "toolkit/platform/linux/text_engine_linux.h"
#include "toolkit/platform/turned_pixels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace VSTGUI {

// The edge antialiasing is picked from the surface's device pixel count: for example, 1920 x 1080
// at scale 1 is 2,073,600 pixels, which reaches kLargeSurfacePixels and gives
// CAIRO_ANTIALIAS_FAST, while 1280 x 800 at scale 1 is 1,024,000 pixels and keeps the default.
CairoDrawContext::CairoDrawContext(cairo_surface_t* surface, const CRect& size, double scaleFactor)
    : CairoDrawContext(
          surface, size, scaleFactor,
          edgeAntialiasingFor(size.getWidth() * size.getHeight() * scaleFactor * scaleFactor)) {}

// Takes its own reference to the surface, so the caller may release its reference; the destructor
// drops both the reference and the cairo_t.
CairoDrawContext::CairoDrawContext(cairo_surface_t* surface, const CRect& size, double scaleFactor,
                                   cairo_antialias_t edges)
    : CDrawContext(size, scaleFactor), surface(cairo_surface_reference(surface)),
      cr(cairo_create(surface)), edgeAntialiasing(edges) {}

cairo_antialias_t CairoDrawContext::edgeAntialiasingFor(double devicePixels) {
    return devicePixels >= kLargeSurfacePixels ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_DEFAULT;
}

CairoDrawContext::~CairoDrawContext() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Pending Cairo drawing reaches the surface's memory only after a flush, so readers of the surface
// see the finished frame.
void CairoDrawContext::endDraw() {
    cairo_surface_flush(surface);
}

// Callers must call cairo_restore after a true result; on false nothing was saved, so they return
// without restoring.
bool CairoDrawContext::begin(const CGraphicsTransform& toDevice) {
    // A singular matrix would put the cairo_t into a permanent error state.
    const double det = toDevice.m11 * toDevice.m22 - toDevice.m12 * toDevice.m21;
    if (det == 0 || !std::isfinite(det))
        return false;
    cairo_save(cr);
    // With the identity matrix the clip rectangle is taken in device pixels, whatever transform
    // the last call left.
    cairo_identity_matrix(cr);
    const CRect clip = getDeviceClipRect();
    // cairo_save does not keep the path: one left by an earlier call would join the clip.
    cairo_new_path(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(cr);
    cairo_set_antialias(cr, getDrawMode().antiAliasing() ? edgeAntialiasing : CAIRO_ANTIALIAS_NONE);
    cairo_matrix_t matrix;
    // cairo_matrix_init takes xx, yx, xy, yy, x0, y0, so x' = m11*x + m12*y + dx and y' = m21*x +
    // m22*y + dy.
    cairo_matrix_init(&matrix, toDevice.m11, toDevice.m21, toDevice.m12, toDevice.m22, toDevice.dx,
                      toDevice.dy);
    cairo_set_matrix(cr, &matrix);
    return true;
}

void CairoDrawContext::addPath(const CGraphicsPath& path) {
    // Discards any path left in the cairo_t; the points below are in user space and are mapped by
    // the matrix that begin() set.
    cairo_new_path(cr);
    for (const CGraphicsPath::Element& e : path.getElements()) {
        const CPoint* p = e.points;
        switch (e.type) {
        case CGraphicsPath::Element::kBeginSubpath:
            cairo_move_to(cr, p[0].x, p[0].y);
            break;
        case CGraphicsPath::Element::kLine:
            cairo_line_to(cr, p[0].x, p[0].y);
            break;
        case CGraphicsPath::Element::kBezierCurve:
            // A Bezier element carries three points: two control points, then the end point.
            cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            break;
        case CGraphicsPath::Element::kCloseSubpath:
            cairo_close_path(cr);
            break;
        }
    }
}

namespace {

void setSourceColor(cairo_t* cr, const CColor& color) {
    cairo_set_source_rgba(cr, color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha());
}

cairo_line_cap_t toCairo(CLineStyle::LineCap cap) {
    switch (cap) {
    case CLineStyle::kLineCapRound:
        return CAIRO_LINE_CAP_ROUND;
    case CLineStyle::kLineCapSquare:
        return CAIRO_LINE_CAP_SQUARE;
    // Any other cap value is drawn with butt ends.
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t toCairo(CLineStyle::LineJoin join) {
    switch (join) {
    case CLineStyle::kLineJoinRound:
        return CAIRO_LINE_JOIN_ROUND;
    case CLineStyle::kLineJoinBevel:
        return CAIRO_LINE_JOIN_BEVEL;
    // Any other join value is drawn mitred.
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

} // namespace

void CairoDrawContext::platformDrawPath(const CGraphicsPath& path, PathDrawMode mode,
                                        const CGraphicsTransform& toDevice) {
    if (!begin(toDevice))
        return;
    addPath(path);
    if (mode == kPathStroked) {
        const CCoord width = getStrokeWidth();
        const CLineStyle& style = getLineStyle();
        setSourceColor(cr, deviceColor(getFrameColor()));
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, toCairo(style.getLineCap()));
        cairo_set_line_join(cr, toCairo(style.getLineJoin()));
        // Dash lengths and the phase are given in multiples of the stroke width: lengths {2, 1} at
        // width 3 become {6, 3} user units.
        if (style.isDashed()) {
            std::vector<double> dashes(style.getDashLengths());
            for (double& d : dashes)
                d *= width;
            cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()),
                           style.getDashPhase() * width);
        }
        cairo_stroke(cr);
    } else {
        setSourceColor(cr, deviceColor(getFillColor()));
        cairo_set_fill_rule(cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                           : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
    // Restoring also discards the source, dash and line settings, so none of them leak into the
    // next call.
    cairo_restore(cr);
}

namespace {

// The bounds of `path`'s points, curve control points included, mapped by `toDevice`: every
// pixel the filled path touches lies inside (an empty rectangle for a path without points).
CRect deviceHull(const CGraphicsPath& path, const CGraphicsTransform& toDevice) {
    // The bounds start inverted (min at +infinity, max at -infinity), so a path with no points
    // leaves maxX < minX and yields an empty rectangle.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const CGraphicsPath::Element& e : path.getElements()) {
        // Close elements carry no points, Bezier elements carry three and the others carry one; a
        // curve lies inside the hull of its control points, so the bounds cover it.
        const int count = e.type == CGraphicsPath::Element::kBezierCurve    ? 3
                          : e.type == CGraphicsPath::Element::kCloseSubpath ? 0
                                                                            : 1;
        for (int i = 0; i < count; ++i) {
            const CPoint p = toDevice.transform(e.points[i]);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    return maxX < minX ? CRect() : CRect(minX, minY, maxX, maxY);
}

} // namespace

void CairoDrawContext::platformFillGradient(const CGraphicsPath& path, const CGradient& gradient,
                                            const GradientGeometry& geometry, bool evenOdd,
                                            const CGraphicsTransform& toDevice) {
    if (!begin(toDevice))
        return;
    addPath(path);
    // The path is kept in device space; the pattern is given in device pixels too.
    cairo_identity_matrix(cr);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Pixman's own gradients take tens of nanoseconds a pixel; the common cases are coloured here.
    if (fillWithGradientPixels(gradient, geometry, deviceHull(path, toDevice))) {
        cairo_restore(cr);
        return;
    }
    // The radial pattern runs from a zero-radius circle at start to a circle of `radius` around
    // end.
    cairo_pattern_t* pattern =
        geometry.radial
            ? cairo_pattern_create_radial(geometry.start.x, geometry.start.y, 0, geometry.end.x,
                                          geometry.end.y, geometry.radius)
            : cairo_pattern_create_linear(geometry.start.x, geometry.start.y, geometry.end.x,
                                          geometry.end.y);
    for (const auto& stop : gradient.getColorStops()) {
        const CColor c = deviceColor(stop.second);
        cairo_pattern_add_color_stop_rgba(pattern, stop.first, c.normRed(), c.normGreen(),
                                          c.normBlue(), c.normAlpha());
    }
    // PAD repeats the end colours beyond the first and last stops instead of leaving those pixels
    // transparent.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    // The cairo_t keeps its own reference to the source, so the pattern lives on until the fill.
    cairo_pattern_destroy(pattern);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool CairoDrawContext::fillWithGradientPixels(const CGradient& gradient,
                                              const GradientGeometry& geometry, const CRect& hull) {
    const double dx = geometry.end.x - geometry.start.x;
    const double dy = geometry.end.y - geometry.start.y;
    // The pixel path handles only concentric radial gradients (start equal to end) with a finite
    // positive radius, and linear ones whose length is finite and non-zero; for example, start
    // (0,0) and end (10,0) gives a squared length of 100 and qualifies.
    const bool laidOut =
        geometry.radial
            ? dx == 0 && dy == 0 && std::isfinite(geometry.radius) && geometry.radius > 0
            : std::isfinite(dx * dx + dy * dy) && dx * dx + dy * dy > 0;
    if (!laidOut || !std::isfinite(geometry.start.x) || !std::isfinite(geometry.start.y))
        return false;
    // The pixels the path can touch inside the clip, coloured here, then laid through the path.
    const CRect clip = getDeviceClipRect();
    // The hull is intersected with the clip and rounded outward to whole pixels: a hull from 3.4
    // to 12.6 inside a clip from 0 to 100 gives left 3, right 13 and width 10.
    const int left = static_cast<int>(std::floor(std::max(hull.left, clip.left)));
    const int top = static_cast<int>(std::floor(std::max(hull.top, clip.top)));
    const int right = static_cast<int>(std::ceil(std::min(hull.right, clip.right)));
    const int bottom = static_cast<int>(std::ceil(std::min(hull.bottom, clip.bottom)));
    // Nothing of the path is visible, so the fill counts as done.
    if (right <= left || bottom <= top)
        return true;
    const int width = right - left;
    const int height = bottom - top;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The buffer only grows; when the allocation fails the count is reset to 0 and the caller
    // falls back to the Cairo pattern.
    if (gradientPixelCount < count) {
        // every pixel is written before it is read
        gradientPixels.reset(new (std::nothrow) uint32_t[count]);
        gradientPixelCount = gradientPixels ? count : 0;
        if (!gradientPixels)
            return false;
    }
    const GradientPixels& colours = gradientColours(gradient);
    const GradientPixels::Block block{gradientPixels.get(), width, left, top, width, height};
    if (geometry.radial)
        colours.renderConcentric(block, geometry.end, geometry.radius);
    else
        colours.renderLinear(block, geometry.start, geometry.end);
    // The rows are width * 4 bytes, so the buffer's pixels lie packed row after row.
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(gradientPixels.get()),
                                            CAIRO_FORMAT_ARGB32, width, height, width * 4);
    // Offsetting the source by (left, top) puts the buffer's first pixel on device pixel (left,
    // top); the fill then keeps only the pixels inside the path, under the fill rule set earlier.
    cairo_set_source_surface(cr, image, left, top);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0); // lets go of the image before it is destroyed
    cairo_surface_destroy(image);
    return true;
}

const GradientPixels& CairoDrawContext::gradientColours(const CGradient& gradient) {
    // Stops are compared after deviceColor, so the same gradient drawn under another global alpha
    // gets a table of its own.
    GradientColorStopMap stops;
    for (const auto& stop : gradient.getColorStops())
        stops.emplace(stop.first, deviceColor(stop.second));
    auto found = std::find_if(recentGradients.begin(), recentGradients.end(),
                              [&](const RecentGradient& r) { return r.stops == stops; });
    if (found == recentGradients.end()) {
        // When the list is full, the least recently used table (the last one) is dropped before
        // the new one goes in front.
        if (recentGradients.size() == maxRecentGradients)
            recentGradients.pop_back();
        auto colours = std::make_unique<GradientPixels>(stops);
        recentGradients.insert(recentGradients.begin(), {std::move(stops), std::move(colours)});
    } else {
        // A hit moves to the front and the others keep their order: hitting C in [A, B, C] gives
        // [C, A, B].
        std::rotate(recentGradients.begin(), found, found + 1);
    }
    // The table sits behind a unique_ptr, so the reference stays valid while its entry stays in
    // the list.
    return *recentGradients.front().colours;
}

std::unique_ptr<OffscreenContext> CairoDrawContext::createLayer(int32_t width, int32_t height) {
    // Only contexts with fast edge antialiasing, that is large surfaces, get layers; null tells
    // the caller there is no layer.
    if (edgeAntialiasing != CAIRO_ANTIALIAS_FAST)
        return nullptr;
    // The layer is made at scale 1.0 with the same edge antialiasing as this context.
    return createCairoOffscreenContext(width, height, 1.0, edgeAntialiasing);
}

bool CairoDrawContext::drawLayer(OffscreenContext& layer, const CPoint& origin, double radians,
                                 const CPoint& center) {
    auto* picture = dynamic_cast<CairoOffscreenContext*>(&layer);
    // Anything other than a Cairo offscreen picture, a global alpha below 1, or a non-finite
    // position or angle returns false with nothing drawn.
    if (!picture || getGlobalAlpha() != 1.f || !std::isfinite(radians) ||
        !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(center.x) ||
        !std::isfinite(center.y))
        return false;
    const CRect clip = getDeviceClipRect();
    if (clip.isEmpty())
        return true;
    PixelTarget target{};
    const bool inMemory = pixelsWithin(clip, target);
    if (inMemory && (target.right <= target.left || target.bottom <= target.top))
        return true;
    // The origin is snapped to whole device pixels so that picture pixels land on surface pixels:
    // 10.5 becomes 11.
    const CPoint at(std::round(origin.x), std::round(origin.y));
    if (radians == 0) {
        // Unturned pictures are laid run by run: most of a picture is transparent (skipped) or
        // opaque (copied), where pixman composites every pixel.
        if (inMemory) {
            // A picture lying wholly outside the target needs no work.
            if (at.x >= target.right || at.y >= target.bottom ||
                at.x + picture->getWidth() <= target.left ||
                at.y + picture->getHeight() <= target.top)
                return true;
            picture->still().drawOver(target, static_cast<int>(at.x), static_cast<int>(at.y));
        } else {
            // A surface that is not in memory gets the finished picture composited by Cairo,
            // clipped to the device clip.
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
            cairo_clip(cr);
            cairo_set_source_surface(cr, picture->finishedSurface(), at.x, at.y);
            cairo_paint(cr);
            cairo_restore(cr);
            return true;
        }
    } else {
        // Turned pictures are laid pixel by pixel: pixman's own interpolation of turned images
        // takes several times as long.
        if (!inMemory)
            return false;
        // The turning centre is passed relative to the picture's snapped origin.
        picture->turnedAbout(center - at).drawOver(target, center, radians);
    }
    // Pixels written directly must be marked dirty so that Cairo drops anything it has cached
    // about that area.
    cairo_surface_mark_dirty_rectangle(surface, target.left, target.top, target.right - target.left,
                                       target.bottom - target.top);
    return true;
}

bool CairoDrawContext::keepOpaquePixels(const CRect& deviceRect, KeptPixels& kept) {
    kept.deviceRect = CRect();
    PixelTarget target{};
    // The rectangle must lie whole on the surface: pixelsWithin() clamps it to the surface's
    // bounds, and any difference after clamping or truncating to integers fails.
    if (deviceRect.isEmpty() || !pixelsWithin(deviceRect, target) ||
        target.left != deviceRect.left || target.top != deviceRect.top ||
        target.right != deviceRect.right || target.bottom != deviceRect.bottom) {
        kept.pixels.clear();
        return false;
    }
    const int width = target.right - target.left;
    try {
        kept.pixels.resize(static_cast<size_t>(width) * (target.bottom - target.top));
    } catch (const std::bad_alloc&) {
        kept.pixels = {};
        return false;
    }
    // AND-ing every pixel into 0xFF000000 keeps that value only when every alpha byte is 0xFF; a
    // single pixel with alpha 0x80 leaves 0x80000000 and the keep fails.
    uint32_t alpha = 0xFF000000u;
    uint32_t* out = kept.pixels.data();
    for (int y = target.top; y < target.bottom; ++y, out += width) {
        const uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        for (int x = 0; x < width; ++x) {
            out[x] = row[target.left + x];
            alpha &= out[x];
        }
    }
    if (alpha != 0xFF000000u) {
        kept.pixels.clear();
        return false;
    }
    // The rectangle is set only on success, so an empty deviceRect marks kept pixels as unusable.
    kept.deviceRect = deviceRect;
    return true;
}

bool CairoDrawContext::canPutOpaquePixels(const KeptPixels& kept) const {
    const CRect& r = kept.deviceRect;
    // The pixel count must match the rectangle, so pixels kept from another rectangle or size are
    // refused.
    return !r.isEmpty() && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && r.left >= 0 &&
           r.top >= 0 && r.right <= cairo_image_surface_get_width(surface) &&
           r.bottom <= cairo_image_surface_get_height(surface) &&
           kept.pixels.size() == static_cast<size_t>(r.getWidth() * r.getHeight());
}

void CairoDrawContext::putOpaquePixels(const KeptPixels& kept) {
    if (!canPutOpaquePixels(kept))
        return;
    CRect clip = getDeviceClipRect();
    clip.bound(kept.deviceRect);
    PixelTarget target{};
    if (clip.isEmpty() || !pixelsWithin(clip, target) || target.right <= target.left ||
        target.bottom <= target.top)
        return;
    const auto width = static_cast<ptrdiff_t>(kept.deviceRect.getWidth());
    const auto left = static_cast<ptrdiff_t>(kept.deviceRect.left);
    const auto top = static_cast<ptrdiff_t>(kept.deviceRect.top);
    // Only the part of the kept rectangle inside the current clip is copied: with the kept
    // rectangle at (10, 20), 50 wide, and the clip starting at (15, 25), the first row read starts
    // at index 5 * 50 + 5 = 255.
    for (int y = target.top; y < target.bottom; ++y)
        std::copy_n(kept.pixels.data() + (y - top) * width + (target.left - left),
                    target.right - target.left,
                    target.pixels + static_cast<ptrdiff_t>(y) * target.stride + target.left);
    cairo_surface_mark_dirty_rectangle(surface, target.left, target.top, target.right - target.left,
                                       target.bottom - target.top);
}

bool CairoDrawContext::pixelsWithin(const CRect& clip, PixelTarget& target) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return false;
    // Cairo requires a flush before its image memory is read or written directly.
    cairo_surface_flush(surface);
    const double width = cairo_image_surface_get_width(surface);
    const double height = cairo_image_surface_get_height(surface);
    // The stride comes in bytes and is divided by 4 to count pixels; clip edges are clamped to the
    // surface and then truncated, so a right edge of 99.7 becomes 99.
    target = {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
              cairo_image_surface_get_stride(surface) / 4,
              static_cast<int>(std::clamp(clip.left, 0.0, width)),
              static_cast<int>(std::clamp(clip.top, 0.0, height)),
              static_cast<int>(std::clamp(clip.right, 0.0, width)),
              static_cast<int>(std::clamp(clip.bottom, 0.0, height))};
    // False also when the image surface has no data pointer.
    return target.pixels != nullptr;
}

void CairoDrawContext::platformClearRect(const CRect& deviceRect) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, deviceRect.left, deviceRect.top, deviceRect.getWidth(),
                    deviceRect.getHeight());
    // CLEAR makes every pixel of the rectangle fully transparent, whatever the source.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::vector<uint8_t> readImageSurfacePixels(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return {};
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data)
        return {};
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
        uint8_t* out = rgba.data() + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Native-endian, premultiplied 0xAARRGGBB.
            const uint32_t pixel = row[x];
            // RGB24 pixels are treated as fully opaque and their top byte is ignored.
            const uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : pixel >> 24;
            const uint32_t channels[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
            // Channels are un-premultiplied with rounding: channel 64 at alpha 128 gives (64 * 255
            // + 64) / 128 = 128. Fully transparent pixels give 0, and min caps channels that
            // exceed their alpha at 255.
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = a == 0 ? 0
                                        : static_cast<uint8_t>(std::min<uint32_t>(
                                              255, (channels[c] * 255 + a / 2) / a));
            out[4 * x + 3] = static_cast<uint8_t>(a);
        }
    }
    return rgba;
}

void CairoDrawContext::platformDrawString(const CFontDesc& font, const std::string& utf8,
                                          const CPoint& origin, const CGraphicsTransform& toDevice,
                                          const CColor& color, bool antialias) {
    cairo_font_face_t* face = cairoFontFace(font);
    // Without a font face nothing is drawn and begin() is never entered, so there is no state to
    // restore.
    if (!face || !begin(toDevice))
        return;
    cairo_set_font_face(cr, face);
    // The font size is in user units and is scaled by the matrix that begin() loaded.
    cairo_set_font_size(cr, font.getSize());
    cairo_set_font_options(cr, cairoTextOptions(antialias));
    cairo_set_source_rgba(cr, color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha());
    // Cairo draws text from the current point, taken as the start of the baseline.
    cairo_move_to(cr, origin.x, origin.y);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
}

} // namespace VSTGUI
