// Geometry in cubic Béziers: a sink that collects subpaths, the reader of path data, and the
// conversion of elliptical arcs.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace svg {

// Collects subpaths as flat x, y lists: one start point, then three points per cubic segment.
// A subpath without a segment is dropped. Past kMaxPoints points in all it takes no more segments.
class PathSink {
public:
    static constexpr std::size_t kMaxPoints = std::size_t(1) << 22;

    struct Subpath {
        std::size_t first; // index of the start point's x in points
        std::size_t count; // number of points
        bool closed;
    };

    void clear();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y);
    // The arc from the current point to (x, y), as SVG path data describes it.
    void arcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, double x,
               double y);
    // Closes the open subpath: a straight segment back to its start if needed.
    void close();
    // Ends the open subpath (if any) without closing it.
    void finish();

    bool full() const { return points_.size() >= 2 * kMaxPoints; }
    double currentX() const { return cx_; }
    double currentY() const { return cy_; }

    const std::vector<double>& points() const { return points_; }
    const std::vector<Subpath>& subpaths() const { return subpaths_; }

private:
    void ensureOpen();

    std::vector<double> points_;
    std::vector<Subpath> subpaths_;
    bool open_ = false;
    std::size_t openFirst_ = 0;
    double cx_ = 0, cy_ = 0; // current point
    double sx_ = 0, sy_ = 0; // start of the current subpath
};

// Reads SVG path data into the sink. Reading stops at the first error; what came before it stays
// (as SVG prescribes for renderers). The sink is finished at the end.
void parsePathData(std::string_view d, PathSink& sink);

// Tight bounds of one cubic segment, merged into b (min x, min y, max x, max y).
void cubicBounds(const double* p0, const double* p1, const double* p2, const double* p3, double* b);

} // namespace svg
