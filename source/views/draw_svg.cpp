/*
 * Renders a parsed SVG document (shapes made of cubic Bézier subpaths, with solid or gradient
 * paint) into a rectangle of a draw context. svgDrawingTransform fits the document into the
 * rectangle, centred, and composes the caller's transform with that fit. drawSvg builds one
 * graphics path per shape in document coordinates, then fills and strokes it through that
 * transform. svgReach bounds how far the shapes reach from the rectangle's centre, for callers
 * sizing a picture that can turn.
 */
#include "views/draw_svg.h"

#include <cmath>

#include "toolkit/cgradient.h"
#include "toolkit/cgraphicspath.h"

namespace tovrin {

using namespace VSTGUI;

namespace {

// 0xAABBGGRR, bytes copied unchanged.
CColor colorOf(unsigned int word) {
    // The lowest byte is red, then green, blue and alpha, in CColor's argument order.
    return CColor(static_cast<uint8_t>(word & 0xFFu), static_cast<uint8_t>((word >> 8) & 0xFFu),
                  static_cast<uint8_t>((word >> 16) & 0xFFu),
                  static_cast<uint8_t>((word >> 24) & 0xFFu));
}

CPoint pointAt(const float* pts, int index) {
    return CPoint(pts[2 * index], pts[2 * index + 1]);
}

CPoint lerp(const CPoint& p, const CPoint& q, double t) {
    return CPoint(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
}

// The blossom of the cubic Bézier curve with control points c at (u, v, w): de Casteljau's
// construction with a parameter of its own at each level.
CPoint blossom(const CPoint (&c)[4], const double (&uvw)[3]) {
    // Each level interpolates with its own parameter; with all three parameters equal to t the
    // result is the curve's point at t.
    const CPoint q[3] = {lerp(c[0], c[1], uvw[0]), lerp(c[1], c[2], uvw[0]),
                         lerp(c[2], c[3], uvw[0])};
    const CPoint r[2] = {lerp(q[0], q[1], uvw[1]), lerp(q[1], q[2], uvw[1])};
    return lerp(r[0], r[1], uvw[2]);
}

// Every subpath of the shape, in document coordinates.
void addShapePaths(CGraphicsPath& path, const NSVGshape& shape) {
    for (const NSVGpath* p = shape.paths; p; p = p->next) {
        if (!p->pts || p->npts < 1)
            continue;
        path.beginSubpath(pointAt(p->pts, 0));
        // Points are the start, followed by groups of three (two controls and an end); a trailing
        // incomplete group is left out.
        for (int i = 1; i + 2 < p->npts; i += 3)
            path.addBezierCurve(pointAt(p->pts, i), pointAt(p->pts, i + 1), pointAt(p->pts, i + 2));
        if (p->closed)
            path.closeSubpath();
    }
}

// The gradient's normalised space back to document space; the identity for a singular matrix.
CGraphicsTransform inverseGradientMatrix(const float* m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5];
    const double det = a * d - b * c;
    // Example: [2 0 0 2 10 0] has det 4 and inverts to [0.5 0 0 0.5 −5 0].
    if (det == 0. || !std::isfinite(det))
        return CGraphicsTransform();
    // [a c e; b d f]⁻¹ = (1/det)·[d −c (c·f − d·e); −b a (b·e − a·f)]
    return CGraphicsTransform(d / det, -c / det, -b / det, a / det, (c * f - d * e) / det,
                              (b * e - a * f) / det);
}

void fillGradient(CDrawContext& context, const CGraphicsPath& path, const NSVGpaint& fill,
                  const CGraphicsTransform& toContext) {
    const NSVGgradient* source = fill.gradient;
    if (!source)
        return;
    CGradient* gradient = CGradient::create(GradientColorStopMap());
    for (int i = 0; i < source->nstops; ++i)
        gradient->addColorStop(static_cast<double>(source->stops[i].offset),
                               colorOf(source->stops[i].color));

    CGraphicsPath* copy = context.createGraphicsPath();
    if (copy) {
        // The path is mapped into context coordinates here, and the gradient's points by the same
        // transform, so both meet in one space.
        copy->addPath(path, &toContext);
        const CGraphicsTransform gradientToContext =
            toContext * inverseGradientMatrix(source->xform);
        const CPoint center = gradientToContext.transform(CPoint(0, 0));
        // The linear gradient is taken to run from (0, 0) to (0, 1) in its normalised space, and
        // the radial one to be centred at (0, 0).
        if (fill.type == NSVG_PAINT_LINEAR_GRADIENT)
            context.fillLinearGradient(copy, *gradient, center,
                                       gradientToContext.transform(CPoint(0, 1)), false, nullptr);
        else
            context.fillRadialGradient(copy, *gradient, center,
                                       radialGradientRadius(gradientToContext), CPoint(0, 0), false,
                                       nullptr);
        copy->forget();
    }
    gradient->forget();
}

} // namespace

CGraphicsTransform svgDrawingTransform(const NSVGimage& document, const CRect& rect, bool stretch,
                                       const CGraphicsTransform& m) {
    const double w = rect.getWidth();
    const double h = rect.getHeight();
    const double width = document.width;
    const double height = document.height;
    const float sx = static_cast<float>(w / width);
    const float sy = static_cast<float>(h / height);
    // sx and sy fit the width and height separately. Without stretch the smaller one serves both
    // axes, so the document keeps its proportions.
    const double fx = stretch ? sx : std::fmin(sx, sy);
    const double fy = stretch ? sy : std::fmin(sx, sy);
    // Example: a 100×50 document in a 200×200 rectangle at the origin, without stretch, gives sx
    // 2, sy 4, factor 2 and p (−100, −50). With the identity the shift is (0, 50), so the document
    // covers y 50 to 150, centred.
    const CPoint p(-width * fx / 2, -height * fy / 2);
    // The document is scaled about its centre, then m applies, then the result moves to the
    // rectangle's centre.
    return CGraphicsTransform(m.m11 * fx, m.m12 * fy, m.m21 * fx, m.m22 * fy,
                              m.m11 * p.x + m.m12 * p.y + m.dx + rect.left + w / 2,
                              m.m21 * p.x + m.m22 * p.y + m.dy + rect.top + h / 2);
}

double svgReach(const NSVGimage& document, const CRect& rect, bool stretch) {
    // A zero, negative or non-finite document size gives a reach of 0.
    if (!(document.width > 0.f) || !(document.height > 0.f) || !std::isfinite(document.width) ||
        !std::isfinite(document.height))
        return 0;
    const CGraphicsTransform toRect =
        svgDrawingTransform(document, rect, stretch, CGraphicsTransform());
    const CPoint centre = rect.getCenter();
    // The larger scale turns a stroke width in document units into rectangle units.
    const double unit = std::fmax(std::fabs(toRect.m11), std::fabs(toRect.m22));
    double reach = 0;
    const auto reachOf = [&](const CPoint& p) {
        const CPoint q = toRect.transform(p);
        return std::hypot(q.x - centre.x, q.y - centre.y);
    };
    for (const NSVGshape* shape = document.shapes; shape; shape = shape->next) {
        // Mitred joins may reach several stroke widths beyond the outline.
        const double margin =
            (shape->stroke.type != NSVG_PAINT_NONE ? 4.0 * shape->strokeWidth : 0) * unit;
        // A curve lies within the hull of its control points; those of eight equal parts of
        // each cubic segment lie within a small fraction of the curve itself.
        constexpr int parts = 8;
        for (const NSVGpath* path = shape->paths; path; path = path->next) {
            // Each segment takes four points and shares its first one with the previous segment's
            // last.
            for (int i = 0; i + 3 < path->npts; i += 3) {
                const float* p = path->pts + 2 * i;
                const CPoint c[4] = {{p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}, {p[6], p[7]}};
                for (int part = 0; part < parts; ++part) {
                    const double a = double(part) / parts, b = double(part + 1) / parts;
                    // The part's control points: the segment's blossom at (a, a, a),
                    // (a, a, b), (a, b, b) and (b, b, b).
                    const double blossoms[4][3] = {{a, a, a}, {a, a, b}, {a, b, b}, {b, b, b}};
                    for (const auto& uvw : blossoms)
                        reach = std::fmax(reach, reachOf(blossom(c, uvw)) + margin);
                }
            }
            // A path of a single point has no segment, so its point is measured alone.
            if (path->npts == 1)
                reach = std::fmax(reach, reachOf(CPoint(path->pts[0], path->pts[1])) + margin);
        }
    }
    return reach + 2; // edge pixels
}

double radialGradientRadius(const CGraphicsTransform& g) {
    // This is the square root of the area scale: a transform scaling by 4 and 9 gives 6.
    return std::sqrt(std::fabs(g.m11 * g.m22 - g.m12 * g.m21));
}

void drawSvg(CDrawContext* context, const NSVGimage* document, const CRect& rect, bool stretch,
             const CGraphicsTransform* transform) {
    if (!context || !document)
        return;
    // A zero or non-finite size would divide by zero or spread NaN through the fitting transform.
    if (!(document->width > 0.f) || !(document->height > 0.f) || !std::isfinite(document->width) ||
        !std::isfinite(document->height))
        return;
    context->setDrawMode(kAntiAliasing);
    CGraphicsTransform toContext = svgDrawingTransform(
        *document, rect, stretch, transform ? *transform : CGraphicsTransform());

    for (const NSVGshape* shape = document->shapes; shape; shape = shape->next) {
        CGraphicsPath* path = context->createGraphicsPath();
        // When no path can be made nothing more is drawn; shapes drawn so far stay.
        if (!path)
            return;
        addShapePaths(*path, *shape);
        switch (shape->fill.type) {
        case NSVG_PAINT_COLOR:
            context->setFillColor(colorOf(shape->fill.color));
            context->drawGraphicsPath(path, CDrawContext::kPathFilled, &toContext);
            break;
        case NSVG_PAINT_LINEAR_GRADIENT:
        case NSVG_PAINT_RADIAL_GRADIENT:
            fillGradient(*context, *path, shape->fill, toContext);
            break;
        // Other fill types, such as none, leave the shape unfilled.
        default:
            break;
        }
        // Only solid-colour strokes are drawn, and they come after the fill, so they lie over it.
        if (shape->stroke.type == NSVG_PAINT_COLOR) {
            context->setFrameColor(colorOf(shape->stroke.color));
            context->setLineWidth(shape->strokeWidth);
            context->drawGraphicsPath(path, CDrawContext::kPathStroked, &toContext);
        }
        path->forget();
    }
}

} // namespace tovrin
