/*
 * Builds cubic Bézier geometry from SVG path data. parsePathData walks the command string and
 * resolves relative coordinates, implicit repetitions and the S/T reflections against the sink's
 * current point. It hands each segment to a PathSink, which turns lines, quadratics and arcs into
 * cubics and keeps every point in one flat vector, with a Subpath record for each finished
 * subpath. The open subpath is only recorded by finish, close or the next moveTo, so a caller
 * feeding the sink directly must end with finish, as parsePathData does. cubicBounds stands apart:
 * it widens an existing box by one segment's exact extent.
 */
#include "svg/svg_path.h"

#include <algorithm>
#include <cmath>

#include "svg/svg_values.h"

namespace svg {
namespace {

const double kPi = 3.14159265358979323846;

// Only min and max are taken, so b must already hold bounds or suitable starting values before the
// first call.
void include(double* b, double x, double y) {
    b[0] = std::min(b[0], x);
    b[1] = std::min(b[1], y);
    b[2] = std::max(b[2], x);
    b[3] = std::max(b[3], y);
}

// The cubic Bernstein form for one coordinate at parameter t.
double evalCubic(double p0, double p1, double p2, double p3, double t) {
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The parameters in (0, 1) where one coordinate of the cubic has a turning point.
int extrema(double p0, double p1, double p2, double p3, double* t) {
    // a, b and c are the coefficients of the derivative divided by three, a t² + b t + c. Its
    // roots inside (0, 1) are the turning points; the end points are added to the bounds
    // separately.
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    int n = 0;
    auto add = [&](double r) {
        if (r > 0 && r < 1)
            t[n++] = r;
    };
    // A near-zero a makes the derivative linear, which happens for a quadratic raised to cubic
    // degree, and only -c / b is tried. Lines made by lineTo have a and b both zero and give no
    // root.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            add(-c / b);
        return n;
    }
    double disc = b * b - 4 * a * c;
    if (disc < 0)
        return 0;
    double sq = std::sqrt(disc);
    add((-b + sq) / (2 * a));
    add((-b - sq) / (2 * a));
    return n;
}

// Arc flags are single characters, so in "a1 1 0 01 2 3" the packed "01" gives large-arc 0 and
// sweep 1; reading a number here would swallow both. Any other character fails and leaves p in
// place.
bool readFlag(const char*& p, const char* end, bool& out) {
    if (p < end && (*p == '0' || *p == '1')) {
        out = *p++ == '1';
        return true;
    }
    return false;
}

// 0 marks letters that are not path commands, and also Z, which the caller handles separately.
int argumentCount(char cmd) {
    switch (cmd) {
    case 'M':
    case 'L':
    case 'T':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'C':
        return 6;
    case 'S':
    case 'Q':
        return 4;
    case 'A':
        return 7;
    default:
        return 0;
    }
}

} // namespace

void cubicBounds(const double* p0, const double* p1, const double* p2, const double* p3,
                 double* b) {
    include(b, p0[0], p0[1]);
    include(b, p3[0], p3[1]);
    for (int axis = 0; axis < 2; ++axis) {
        // Control points inside the bounds so far keep the curve inside them too.
        if (p1[axis] >= b[axis] && p1[axis] <= b[axis + 2] && p2[axis] >= b[axis] &&
            p2[axis] <= b[axis + 2])
            continue;
        double t[2];
        int n = extrema(p0[axis], p1[axis], p2[axis], p3[axis], t);
        for (int i = 0; i < n; ++i) {
            double v = evalCubic(p0[axis], p1[axis], p2[axis], p3[axis], t[i]);
            b[axis] = std::min(b[axis], v);
            b[axis + 2] = std::max(b[axis + 2], v);
        }
    }
}

void PathSink::clear() {
    points_.clear();
    subpaths_.clear();
    open_ = false;
    cx_ = cy_ = sx_ = sy_ = 0;
}

// Starts a subpath at the current point when none is open, so drawing after a closepath continues
// from where the pen is; its start is kept for close.
void PathSink::ensureOpen() {
    if (open_)
        return;
    openFirst_ = points_.size();
    points_.push_back(cx_);
    points_.push_back(cy_);
    sx_ = cx_;
    sy_ = cy_;
    open_ = true;
}

// count is in points, so 4 means the start point plus one segment. A lone moveTo (count 1) is cut
// from points, so no empty subpath is left.
void PathSink::finish() {
    if (!open_)
        return;
    std::size_t count = (points_.size() - openFirst_) / 2;
    if (count >= 4)
        subpaths_.push_back({openFirst_, count, false});
    else
        points_.resize(openFirst_);
    open_ = false;
}

void PathSink::moveTo(double x, double y) {
    finish();
    cx_ = x;
    cy_ = y;
    ensureOpen();
}

// The control points sit at one and two thirds of the way: from (0, 0) to (3, 6) they are (1, 2)
// and (2, 4), which draws the same straight segment.
void PathSink::lineTo(double x, double y) {
    ensureOpen();
    double dx = x - cx_, dy = y - cy_;
    cubicTo(cx_ + dx / 3.0, cy_ + dy / 3.0, x - dx / 3.0, y - dy / 3.0, x, y);
}

void PathSink::cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
    // Past the limit, segments are dropped silently; parsePathData checks full() to stop reading.
    if (full())
        return;
    ensureOpen();
    const double p[6] = {x1, y1, x2, y2, x, y};
    points_.insert(points_.end(), p, p + 6);
    cx_ = x;
    cy_ = y;
}

// A closing segment is added only when the pen is away from the start, so no zero-length segment
// appears. The pen returns to the start even with no open subpath, so the next command starts
// there.
void PathSink::close() {
    if (open_) {
        std::size_t count = (points_.size() - openFirst_) / 2;
        if (count >= 4) {
            if (cx_ != sx_ || cy_ != sy_)
                lineTo(sx_, sy_);
            subpaths_.push_back({openFirst_, (points_.size() - openFirst_) / 2, true});
        } else {
            points_.resize(openFirst_);
        }
        open_ = false;
    }
    cx_ = sx_;
    cy_ = sy_;
}

// Elliptical arc to cubic Béziers, after the endpoint-to-centre conversion of the SVG
// implementation notes, at most a quarter turn per segment.
void PathSink::arcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep,
                     double x, double y) {
    double x1 = cx_, y1 = cy_;
    if (x1 == x && y1 == y)
        return; // no arc at all
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A zero radius makes the arc a straight line.
    if (rx == 0 || ry == 0) {
        lineTo(x, y);
        return;
    }
    double phi = rotationDegrees * (kPi / 180.0);
    double cs = std::cos(phi), sn = std::sin(phi);
    // (x1p, y1p) is half the chord in the ellipse's unrotated frame.
    double hx = (x1 - x) / 2, hy = (y1 - y) / 2;
    double x1p = cs * hx + sn * hy;
    double y1p = -sn * hx + cs * hy;
    // lambda > 1 means the radii cannot reach the end point, and scaling both by sqrt(lambda)
    // gives the smallest ellipse that can. End points 2 apart with rx = ry = 0.5 give lambda 4,
    // and both radii become 1.
    double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    double rx2 = rx * rx, ry2 = ry * ry;
    double num = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
    double den = rx2 * y1p * y1p + ry2 * x1p * x1p;
    // After that scaling, rounding can push num just below zero, so the root is taken only when
    // positive; zero puts the centre at the chord's midpoint.
    double coef = (den > 0 && num > 0) ? std::sqrt(num / den) : 0.0;
    // The flags choose one of the two possible centres: equal flags take the negative root.
    if (largeArc == sweep)
        coef = -coef;
    double cxp = coef * rx * y1p / ry;
    double cyp = -coef * ry * x1p / rx;
    double ccx = cs * cxp - sn * cyp + (x1 + x) / 2;
    double ccy = sn * cxp + cs * cyp + (y1 + y) / 2;
    double theta1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
    double theta2 = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx);
    // atan2 returns angles in [-π, π], so delta lies in [-2π, 2π] and is turned to the sweep's
    // sign. From (0, 0) to (2, 0) with radius 1 and sweep 1: centre (1, 0), theta1 = π, theta2 =
    // 0, and delta = -π becomes π.
    double delta = theta2 - theta1;
    if (sweep && delta < 0)
        delta += 2 * kPi;
    else if (!sweep && delta > 0)
        delta -= 2 * kPi;
    if (!std::isfinite(delta) || !std::isfinite(ccx) || !std::isfinite(ccy)) {
        lineTo(x, y);
        return;
    }
    // One segment per started quarter turn, at most four; the 1e-9 keeps an exact quarter turn at
    // one segment. The semicircle above gives 2.
    int segments = static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9));
    segments = std::min(4, std::max(1, segments));
    double step = delta / segments;
    // The control-arm length for a circular arc of angle step; about 0.5523 for a quarter turn.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = theta1;
    double ex = std::cos(t), ey = std::sin(t);
    for (int i = 0; i < segments; ++i) {
        double t2 = (i + 1 == segments) ? theta1 + delta : t + step;
        double fx = std::cos(t2), fy = std::sin(t2);
        // Control points on the unit circle, then scaled by the radii, rotated and moved.
        double c1x = ex - k * ey, c1y = ey + k * ex;
        double c2x = fx + k * fy, c2y = fy - k * fx;
        auto mapX = [&](double u, double v) { return ccx + cs * rx * u - sn * ry * v; };
        auto mapY = [&](double u, double v) { return ccy + sn * rx * u + cs * ry * v; };
        // The last segment ends exactly at (x, y), so rounding does not shift the pen for the next
        // command.
        double endX = (i + 1 == segments) ? x : mapX(fx, fy);
        double endY = (i + 1 == segments) ? y : mapY(fx, fy);
        cubicTo(mapX(c1x, c1y), mapY(c1x, c1y), mapX(c2x, c2y), mapY(c2x, c2y), endX, endY);
        t = t2;
        ex = fx;
        ey = fy;
    }
}

void parsePathData(std::string_view d, PathSink& sink) {
    const char* p = d.data();
    const char* end = p + d.size();
    char cmd = 0;                // the command in force, for implicit repetitions
    char previous = 0;           // the last command executed (upper case), for S and T reflections
    double ctrlX = 0, ctrlY = 0; // its last control point
    bool started = false;
    // A full sink ends reading; every other stop is a break on malformed data, which keeps what
    // was read so far.
    while (!sink.full()) {
        skipSpace(p, end);
        if (p >= end)
            break;
        char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Clearing bit 0x20 upper-cases an ASCII letter; a letter that is neither a command
            // nor Z ends reading.
            char upper = static_cast<char>(c & ~0x20);
            if (upper != 'Z' && argumentCount(upper) == 0)
                break;
            cmd = c;
            ++p;
        } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
            break; // numbers with no command to repeat
        }
        char upper = static_cast<char>(cmd & ~0x20);
        bool relative = cmd != upper;
        // Path data that does not begin with a moveto yields nothing.
        if (!started && upper != 'M')
            break;
        started = true;
        if (upper == 'Z') {
            sink.close();
            previous = 'Z';
            continue;
        }
        double a[7];
        int n = argumentCount(upper);
        bool ok = true;
        // Only the first argument is taken after plain spaces, so "L,1 2" fails; later ones may
        // follow a comma.
        for (int i = 0; i < n && ok; ++i) {
            if (i > 0)
                skipCommaSpace(p, end);
            else
                skipSpace(p, end);
            if (upper == 'A' && (i == 3 || i == 4)) {
                bool f = false;
                ok = readFlag(p, end, f);
                a[i] = f ? 1 : 0;
            } else {
                ok = readNumber(p, end, a[i]);
            }
        }
        if (!ok)
            break;
        // Allows a comma between repeated argument groups, as in "L1 2, 3 4".
        skipCommaSpace(p, end);
        double ox = relative ? sink.currentX() : 0, oy = relative ? sink.currentY() : 0;
        double curX = sink.currentX(), curY = sink.currentY();
        switch (upper) {
        case 'M':
            sink.moveTo(a[0] + ox, a[1] + oy);
            // Further pairs after a moveto are implicit linetos, relative or absolute as the
            // moveto was.
            cmd = relative ? 'l' : 'L';
            break;
        case 'L':
            sink.lineTo(a[0] + ox, a[1] + oy);
            break;
        case 'H':
            sink.lineTo(a[0] + (relative ? curX : 0), curY);
            break;
        case 'V':
            sink.lineTo(curX, a[0] + (relative ? curY : 0));
            break;
        case 'C':
            sink.cubicTo(a[0] + ox, a[1] + oy, a[2] + ox, a[3] + oy, a[4] + ox, a[5] + oy);
            ctrlX = a[2] + ox;
            ctrlY = a[3] + oy;
            break;
        case 'S': {
            double x1 = curX, y1 = curY;
            // The first control point mirrors the previous second one only after C or S; otherwise
            // it is the current point.
            if (previous == 'C' || previous == 'S') {
                x1 = 2 * curX - ctrlX;
                y1 = 2 * curY - ctrlY;
            }
            sink.cubicTo(x1, y1, a[0] + ox, a[1] + oy, a[2] + ox, a[3] + oy);
            ctrlX = a[0] + ox;
            ctrlY = a[1] + oy;
            break;
        }
        case 'Q':
        case 'T': {
            double qx, qy, x, y;
            if (upper == 'Q') {
                qx = a[0] + ox;
                qy = a[1] + oy;
                x = a[2] + ox;
                y = a[3] + oy;
            } else {
                qx = curX;
                qy = curY;
                if (previous == 'Q' || previous == 'T') {
                    qx = 2 * curX - ctrlX;
                    qy = 2 * curY - ctrlY;
                }
                x = a[0] + ox;
                y = a[1] + oy;
            }
            // Each cubic control lies two thirds of the way from an end point to the quadratic
            // control. From (0, 0) with control (3, 3) and end (6, 0) they are (2, 2) and (4, 2).
            sink.cubicTo(curX + 2.0 / 3.0 * (qx - curX), curY + 2.0 / 3.0 * (qy - curY),
                         x + 2.0 / 3.0 * (qx - x), y + 2.0 / 3.0 * (qy - y), x, y);
            // The quadratic control is kept, not a cubic one, so a following T mirrors it.
            ctrlX = qx;
            ctrlY = qy;
            break;
        }
        case 'A':
            sink.arcTo(a[0], a[1], a[2], a[3] != 0, a[4] != 0, a[5] + ox, a[6] + oy);
            break;
        }
        // Stored upper-case, so relative and absolute commands count alike for the reflections.
        previous = upper;
    }
    // Records the last subpath if it is still open.
    sink.finish();
}

} // namespace svg
