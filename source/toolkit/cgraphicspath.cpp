/*
 * Records path geometry as a list of elements and derives everything else from that list. Every
 * builder goes through beginSubpath, addLine, addBezierCurve and closeSubpath, which keep
 * subpathOpen and subpathStart in step with the elements. As a result the first element is always
 * a kBeginSubpath, and any element after a close is one too. Arcs, ellipses and rounded corners
 * become cubic curves of about a quarter turn at most. Bounding box, flattening and hit testing
 * walk the elements while tracking the current point, because a curve element stores only its two
 * controls and its end.
 */
#include "toolkit/cgraphicspath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VSTGUI {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Control point distance for a cubic approximating a circular arc of `sweep` radians.
double arcHandle(double sweep) {
    // For a quarter turn this gives 4/3·tan(π/8) ≈ 0.5523 of the radius, the distance of the
    // control points along the tangents at both ends.
    return 4.0 / 3.0 * std::tan(sweep / 4.0);
}

CPoint cubicPoint(const CPoint& p0, const CPoint& p1, const CPoint& p2, const CPoint& p3,
                  double t) {
    const double u = 1 - t;
    // Bernstein weights of the cubic; at t = 0.5 they are 1/8, 3/8, 3/8, 1/8.
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Parameters in (0, 1) where one coordinate of the cubic has a turning point.
int cubicExtremes(double p0, double p1, double p2, double p3, double out[2]) {
    // Derivative / 3: a·t² + b·t + c.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    // At most two parameters are written, so `out` needs two free slots; the open interval skips
    // the ends, which the caller includes as points anyway.
    int n = 0;
    auto keep = [&](double t) {
        if (t > 0 && t < 1)
            out[n++] = t;
    };
    // With a ≈ 0 the derivative is linear: for 0, 1, 1, 0 it gives a = 0, b = −2, c = 1, so t =
    // 0.5; a constant derivative (b ≈ 0 too) has no turning point.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            keep(-c / b);
        return n;
    }
    const double disc = b * b - 4 * a * c;
    // A negative discriminant means the derivative never vanishes, so the coordinate is monotonic
    // and its ends bound it.
    if (disc < 0)
        return 0;
    const double root = std::sqrt(disc);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return n;
}

double distance(const CPoint& a, const CPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

void CGraphicsPath::clear() {
    elements.clear();
    // With the flag cleared and no elements, the next addLine or addBezierCurve starts a subpath
    // at its fallback point, as on a new path.
    subpathOpen = false;
    subpathStart = {};
}

CPoint CGraphicsPath::getCurrentPosition() const {
    if (elements.empty())
        return {};
    const Element& last = elements.back();
    switch (last.type) {
    case Element::kBeginSubpath:
    case Element::kLine:
        return last.points[0];
    case Element::kBezierCurve:
        return last.points[2];
    case Element::kCloseSubpath:
        break;
    }
    // After a close the pen returns to the start of the subpath just closed; closeSubpath leaves
    // subpathStart as it was.
    return subpathStart;
}

void CGraphicsPath::beginSubpath(const CPoint& start) {
    elements.push_back({Element::kBeginSubpath, {start, {}, {}}});
    subpathStart = start;
    subpathOpen = true;
}

void CGraphicsPath::ensureSubpath(const CPoint& fallbackStart) {
    if (subpathOpen)
        return;
    // A line or curve after a close starts a new subpath at the closed subpath's start, so that
    // close and the new begin share a point.
    beginSubpath(elements.empty() ? fallbackStart : getCurrentPosition());
}

void CGraphicsPath::addLine(const CPoint& end) {
    ensureSubpath(end);
    elements.push_back({Element::kLine, {end, {}, {}}});
}

void CGraphicsPath::addBezierCurve(const CPoint& control1, const CPoint& control2,
                                   const CPoint& end) {
    ensureSubpath(control1);
    elements.push_back({Element::kBezierCurve, {control1, control2, end}});
}

void CGraphicsPath::closeSubpath() {
    if (!subpathOpen)
        return;
    elements.push_back({Element::kCloseSubpath, {}});
    subpathOpen = false;
}

void CGraphicsPath::addRect(const CRect& rect) {
    // Always a new subpath, corners in screen-clockwise order; the rectangle is used as given, not
    // normalized.
    beginSubpath(rect.getTopLeft());
    addLine({rect.right, rect.top});
    addLine(rect.getBottomRight());
    addLine({rect.left, rect.bottom});
    closeSubpath();
}

void CGraphicsPath::appendArc(const CPoint& center, double rx, double ry, double startRadians,
                              double sweepRadians) {
    // Splits the sweep into curves of at most a quarter turn: 2π gives 4, 3π/4 gives 2, π/2 gives
    // 1 (the 1e-9 keeps rounding error from making it 2).
    const int segments =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweepRadians) / (kPi / 2) - 1e-9)));
    const double step = sweepRadians / segments;
    const double k = arcHandle(step);
    double angle = startRadians;
    for (int i = 0; i < segments; ++i) {
        const double c0 = std::cos(angle), s0 = std::sin(angle);
        const double c1 = std::cos(angle + step), s1 = std::sin(angle + step);
        // Controls sit at each end plus or minus k times the tangent (−sin, cos), scaled by the
        // radii; a negative step makes k negative too, so the curve runs the other way. The curve
        // begins at the current point, so the caller must already have the pen at the arc's start.
        addBezierCurve({center.x + rx * (c0 - k * s0), center.y + ry * (s0 + k * c0)},
                       {center.x + rx * (c1 + k * s1), center.y + ry * (s1 - k * c1)},
                       {center.x + rx * c1, center.y + ry * s1});
        angle += step;
    }
}

void CGraphicsPath::addEllipse(const CRect& rect) {
    const CPoint center = rect.getCenter();
    const double rx = rect.getWidth() / 2, ry = rect.getHeight() / 2;
    // Angle 0 is the rightmost point, where appendArc's first curve begins; with y downwards the
    // positive sweep runs clockwise on screen.
    beginSubpath({center.x + rx, center.y});
    appendArc(center, rx, ry, 0, 2 * kPi);
    closeSubpath();
}

void CGraphicsPath::addRoundRect(const CRect& rect, CCoord radius) {
    CRect r = rect;
    r.normalize();
    // For a 100 × 40 rectangle and radius 30 the radius becomes 20, so the vertical edges shrink
    // to zero length between the arcs.
    radius = std::min({radius, r.getWidth() / 2, r.getHeight() / 2});
    // The negated test also catches a NaN radius; the fallback uses the rectangle as given, not
    // the normalized copy.
    if (!(radius > 0)) {
        addRect(rect);
        return;
    }
    beginSubpath({r.left + radius, r.top});
    addLine({r.right - radius, r.top});
    // Each corner is one quarter-turn curve starting where the preceding line ended: top-right
    // from −π/2, bottom-right from 0, bottom-left from π/2, top-left from π.
    appendArc({r.right - radius, r.top + radius}, radius, radius, -kPi / 2, kPi / 2);
    addLine({r.right, r.bottom - radius});
    appendArc({r.right - radius, r.bottom - radius}, radius, radius, 0, kPi / 2);
    addLine({r.left + radius, r.bottom});
    appendArc({r.left + radius, r.bottom - radius}, radius, radius, kPi / 2, kPi / 2);
    addLine({r.left, r.top + radius});
    appendArc({r.left + radius, r.top + radius}, radius, radius, kPi, kPi / 2);
    closeSubpath();
}

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise) {
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    // The sweep in the drawing direction, at most one full turn.
    double sweep = clockwise ? endAngle - startAngle : startAngle - endAngle;
    // Folds a negative sweep into 0 ... 360: clockwise from 350 to 10 gives −340, then 20;
    // counter-clockwise from 0 to 90 gives −90, then 270. An exact −360 folds to zero, giving no
    // arc.
    if (sweep < 0) {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0)
            sweep += 360;
    }
    // A positive sweep is only capped, so 360 apart stays a full turn and 720 becomes one.
    sweep = std::min(sweep, 360.0);
    const CPoint center = rect.getCenter();
    const double rx = rect.getWidth() / 2, ry = rect.getHeight() / 2;
    const double start = startAngle * kPi / 180;
    const CPoint first{center.x + rx * std::cos(start), center.y + ry * std::sin(start)};
    // The start point is added even for a zero sweep, so an empty arc still moves the pen.
    if (subpathOpen)
        addLine(first);
    else
        beginSubpath(first);
    if (sweep > 0)
        appendArc(center, rx, ry, start, (clockwise ? sweep : -sweep) * kPi / 180);
}

void CGraphicsPath::addPath(const CGraphicsPath& path, const CGraphicsTransform* transformation) {
    // Copy first: `path` may be this path.
    const Elements source = path.elements;
    // Each element is taken by value so the transform changes the copy, and replaying through the
    // builders keeps subpathOpen and subpathStart in step with the new elements.
    for (Element element : source) {
        if (transformation) {
            for (CPoint& p : element.points)
                transformation->transform(p);
        }
        switch (element.type) {
        case Element::kBeginSubpath:
            beginSubpath(element.points[0]);
            break;
        case Element::kLine:
            addLine(element.points[0]);
            break;
        case Element::kBezierCurve:
            addBezierCurve(element.points[0], element.points[1], element.points[2]);
            break;
        case Element::kCloseSubpath:
            closeSubpath();
            break;
        }
    }
}

CRect CGraphicsPath::getBoundingBox() const {
    if (elements.empty())
        return {};
    // Control points are not included, only ends and turning points, so the box is tight: from
    // (0,0) via (0,10) and (10,10) to (10,0) the y range is 0 ... 7.5, not 0 ... 10.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    auto include = [&](const CPoint& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    CPoint current;
    for (const Element& e : elements) {
        switch (e.type) {
        case Element::kBeginSubpath:
        case Element::kLine:
            current = e.points[0];
            include(current);
            break;
        case Element::kBezierCurve: {
            include(e.points[2]);
            // Room for two turning points in x and two in y.
            double ts[4];
            int n = cubicExtremes(current.x, e.points[0].x, e.points[1].x, e.points[2].x, ts);
            n += cubicExtremes(current.y, e.points[0].y, e.points[1].y, e.points[2].y, ts + n);
            for (int i = 0; i < n; ++i)
                include(cubicPoint(current, e.points[0], e.points[1], e.points[2], ts[i]));
            current = e.points[2];
            break;
        }
        // No update needed: any line or curve after a close comes after a new kBeginSubpath, which
        // resets current.
        case Element::kCloseSubpath:
            break;
        }
    }
    return {minX, minY, maxX, maxY};
}

int CGraphicsPath::cubicSegments(const CPoint& p0, const CPoint& p1, const CPoint& p2,
                                 const CPoint& p3, double tolerance) {
    // The second differences of the control polygon bound the distance between the curve
    // and a chord.
    const double bend = std::max(distance(p0 - p1, p1 - p2), distance(p1 - p2, p2 - p3));
    // The bend is the largest second difference, such as |p0 − 2p1 + p2|. With bend 10 and
    // tolerance 0.05, sqrt(150) ≈ 12.2 gives 13 steps; the floor on the tolerance keeps zero or
    // negative values from dividing by zero.
    const double steps = std::ceil(std::sqrt(0.75 * bend / std::max(tolerance, 1e-6)));
    // A straight cubic has bend 0 and gives 0 steps, raised to 1 here.
    if (!(steps >= 1)) // NaN too
        return 1;
    return steps > 1000 ? 1000 : static_cast<int>(steps);
}

CPoint CGraphicsPath::cubicPointAt(const CPoint& p0, const CPoint& p1, const CPoint& p2,
                                   const CPoint& p3, double t) {
    return cubicPoint(p0, p1, p2, p3, t);
}

std::vector<std::vector<CPoint>> CGraphicsPath::flatten(double tolerance) const {
    std::vector<std::vector<CPoint>> polygons;
    CPoint current;
    for (const Element& e : elements) {
        switch (e.type) {
        case Element::kBeginSubpath:
            // The first element is always a kBeginSubpath, so back() below always has a polygon to
            // append to.
            polygons.emplace_back();
            current = e.points[0];
            polygons.back().push_back(current);
            break;
        case Element::kLine:
            current = e.points[0];
            polygons.back().push_back(current);
            break;
        case Element::kBezierCurve: {
            const CPoint& c1 = e.points[0];
            const CPoint& c2 = e.points[1];
            const CPoint& end = e.points[2];
            const int n = cubicSegments(current, c1, c2, end, tolerance);
            // Starting at i = 1 skips the curve's start, already pushed as the previous point.
            for (int i = 1; i <= n; ++i)
                polygons.back().push_back(cubicPoint(current, c1, c2, end, double(i) / n));
            current = end;
            break;
        }
        case Element::kCloseSubpath:
            // No closing point is pushed: the polygon closes implicitly, and the pen returns to
            // its first point.
            current = polygons.back().front();
            break;
        }
    }
    return polygons;
}

bool CGraphicsPath::hitTest(const CPoint& point, bool evenOddFilled,
                            const CGraphicsTransform* transformation) const {
    int winding = 0;
    int crossings = 0;
    // Flattens at the default tolerance in path coordinates, then maps the points, so a scaling
    // transform scales the flattening error too.
    for (std::vector<CPoint>& polygon : flatten()) {
        if (transformation) {
            for (CPoint& p : polygon)
                transformation->transform(p);
        }
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const CPoint& a = polygon[i];
            // The modulo adds the closing edge from the last point back to the first.
            const CPoint& b = polygon[(i + 1) % polygon.size()];
            // Half-open in y, so a vertex on the ray counts once.
            const bool up = a.y <= point.y && b.y > point.y;
            const bool down = b.y <= point.y && a.y > point.y;
            // Horizontal edges fail both tests and are skipped, which also keeps the division
            // below from dividing by zero.
            if (!up && !down)
                continue;
            const double x = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
            // Counts crossings of a ray toward +x. For a 0 ... 10 square from addRect tested at
            // (5, 5), only the right edge crosses, giving winding 1 and one crossing: inside under
            // both rules.
            if (x > point.x) {
                winding += up ? 1 : -1;
                ++crossings;
            }
        }
    }
    return evenOddFilled ? (crossings % 2) != 0 : winding != 0;
}

} // namespace VSTGUI
