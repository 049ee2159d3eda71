// A vector path: subpaths of lines and cubic Bézier curves, recorded in the coordinates they are
// given in and turned into the platform's path by the draw context that draws it. Rectangles,
// ellipses, rounded rectangles and arcs are recorded as the lines and curves that make them, so
// every backend draws the same geometry and addPath can map it by any transform.
// Reference counted (atomically); made by CDrawContext::createGraphicsPath with a count of 1.
// Not thread-safe: one thread builds and draws a path at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/cgraphicstransform.h"
#include "toolkit/ireference.h"

namespace VSTGUI {

class CGraphicsPath : public AtomicReferenceCounted {
public:
    struct Element {
        enum Type : uint8_t { kBeginSubpath, kLine, kBezierCurve, kCloseSubpath };
        Type type;
        // kBeginSubpath, kLine: points[0]; kBezierCurve: control 1, control 2, end;
        // kCloseSubpath: none.
        CPoint points[3];
    };
    using Elements = std::vector<Element>;

    CGraphicsPath() = default;

    // Starts a new subpath at `start`.
    void beginSubpath(const CPoint& start);
    // A line from the current point to `end`. Without an open subpath one is started at the
    // current point (where the last subpath ended or closed), or at `end` on an empty path.
    void addLine(const CPoint& end);
    // A cubic Bézier curve from the current point; an open subpath as for addLine.
    void addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end);
    // A line back to the subpath's start, closing it; nothing without an open subpath.
    void closeSubpath();

    // Closed subpaths: the rectangle (clockwise from the top-left corner), the ellipse inside
    // `rect` (clockwise from its rightmost point), the rectangle with corners rounded by
    // `radius` (at most half the shorter side; a plain rectangle for radius <= 0).
    void addRect(const CRect& rect);
    void addEllipse(const CRect& rect);
    void addRoundRect(const CRect& rect, CCoord radius);
    // The arc of the ellipse inside `rect` from `startAngle` to `endAngle`, in degrees:
    // 0 points along +x and angles grow clockwise on screen (y grows downwards). `clockwise`
    // draws in the direction of growing angles, otherwise in the other one; an end angle equal
    // to the start modulo 360 gives nothing, except that 360 degrees apart give a full turn.
    // Joined to an open subpath with a line, otherwise it starts a subpath.
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);

    // Appends the elements of `path` with their points mapped by `transformation` (if any).
    void addPath(const CGraphicsPath& path, const CGraphicsTransform* transformation = nullptr);

    // The smallest rectangle holding every line and curve (empty for an empty path).
    CRect getBoundingBox() const;
    // True when `point` lies in the filled area (non-zero winding, or even-odd), with the path
    // mapped by `transformation` when given.
    bool hitTest(const CPoint& point, bool evenOddFilled = false,
                 const CGraphicsTransform* transformation = nullptr) const;
    // Where the next line would start: the end of the last element (or start of the closed
    // subpath), (0, 0) for an empty path.
    CPoint getCurrentPosition() const;

    const Elements& getElements() const { return elements; }
    bool isEmpty() const { return elements.empty(); }
    void clear();

    // Each subpath as a polygon whose points lie within `tolerance` of the curves; subpaths are
    // implicitly closed (as for filling).
    std::vector<std::vector<CPoint>> flatten(double tolerance = 0.05) const;

    // The number of equal steps in t after which the chords of the cubic p0 ... p3 lie within
    // `tolerance` of the curve (1 to 1000), and the curve's point at t.
    static int cubicSegments(const CPoint& p0, const CPoint& p1, const CPoint& p2, const CPoint& p3,
                             double tolerance);
    static CPoint cubicPointAt(const CPoint& p0, const CPoint& p1, const CPoint& p2,
                               const CPoint& p3, double t);

protected:
    ~CGraphicsPath() override = default;

private:
    void ensureSubpath(const CPoint& fallbackStart);
    void appendArc(const CPoint& center, double rx, double ry, double startRadians,
                   double sweepRadians);

    Elements elements;
    CPoint subpathStart;
    bool subpathOpen = false;
};

} // namespace VSTGUI
