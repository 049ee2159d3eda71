/*
 * Walks a parsed image's linked list of shapes and, for each shape, its fill and stroke paints and
 * its linked list of paths. It returns a short message naming the first structural rule that
 * fails, or an empty string when all of them hold. A null image passes. The checks run in a fixed
 * order, so only the earliest broken rule in the earliest bad shape is reported.
 */
#include "svg_test_util.h"

#include <cmath>
#include <cstring>

namespace svgtest {

std::string checkInvariants(const NSVGimage* image) {
    if (!image)
        return "";
    if (!std::isfinite(image->width) || !std::isfinite(image->height))
        return "non-finite size";
    for (const NSVGshape* s = image->shapes; s; s = s->next) {
        if (!s->paths)
            return "shape without paths";
        // The id is a fixed-size array, so a NUL must appear somewhere inside it, or reading it as
        // a C string would run past the field.
        if (std::memchr(s->id, 0, sizeof s->id) == nullptr)
            return "id not terminated";
        if (s->flags != NSVG_FLAGS_VISIBLE)
            return "hidden shape in output";
        // Written as a negated range test so that NaN, which fails every comparison, is also
        // rejected.
        if (!(s->opacity >= 0 && s->opacity <= 1))
            return "opacity out of range";
        if (!std::isfinite(s->strokeWidth) || s->strokeWidth < 0)
            return "bad stroke width";
        if (s->strokeDashCount < 0 || s->strokeDashCount > 8)
            return "bad dash count";
        for (const NSVGpaint* paint : {&s->fill, &s->stroke}) {
            if (paint->type < NSVG_PAINT_NONE || paint->type > NSVG_PAINT_RADIAL_GRADIENT)
                return "bad paint type";
            // Relies on the enum order: the linear and radial gradient kinds are the only values
            // at or above NSVG_PAINT_LINEAR_GRADIENT.
            if (paint->type >= NSVG_PAINT_LINEAR_GRADIENT) {
                const NSVGgradient* g = paint->gradient;
                if (!g || g->nstops < 2)
                    return "gradient with fewer than two stops";
                for (float v : g->xform)
                    if (!std::isfinite(v))
                        return "non-finite gradient matrix";
                for (int i = 0; i < g->nstops; ++i) {
                    float o = g->stops[i].offset;
                    if (!(o >= 0 && o <= 1))
                        return "stop offset out of range";
                    // Equal neighbouring offsets pass; only a decrease fails.
                    if (i > 0 && o < g->stops[i - 1].offset)
                        return "stop offsets decrease";
                }
            }
        }
        for (const NSVGpath* p = s->paths; p; p = p->next) {
            // Paths are cubic Béziers stored as one start point plus three points per segment, so
            // valid counts are 4, 7, 10 and so on (7 is a start point and two segments).
            if (p->npts < 4 || p->npts % 3 != 1)
                return "bad point count";
            // pts holds interleaved x,y pairs, so a path with npts points has 2 * npts floats.
            for (int i = 0; i < 2 * p->npts; ++i)
                if (!std::isfinite(p->pts[i]))
                    return "non-finite point";
            for (int i = 0; i < p->npts; ++i) {
                // Indices 0, 3, 6 and so on are segment end points; the points between them are
                // controls and are not checked against the bounds.
                float x = p->pts[2 * i], y = p->pts[2 * i + 1];
                // The curve's bounds hold its end points (control points may lie outside).
                if (i % 3 == 0 &&
                    (x < p->bounds[0] || x > p->bounds[2] || y < p->bounds[1] || y > p->bounds[3]))
                    return "end point outside the path bounds";
            }
        }
    }
    return "";
}

} // namespace svgtest
