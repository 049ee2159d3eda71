// The SVG meaning of a document: elements, presentation attributes and styles, shapes, gradients,
// the viewBox mapping, and the building of the output structures. The markup itself is read by
// the XML tokenizer.
#include "svg/svg_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svg/svg_path.h"
#include "svg/svg_values.h"
#include "svg/xml_tokenizer.h"

namespace svg {
namespace {

// Limits that keep a hostile document's cost bounded. Elements nested deeper than kMaxDepth are
// skipped with their content; a document whose output would pass kMaxPoints points or kMaxStops
// gradient stops in all is cut short there.
constexpr std::size_t kMaxDepth = 512;
// The point budget for the whole document, counted in points_ rather than per shape. addShape
// checks it before appending anything, so a shape is either stored whole or not at all, and
// reaching it sets done_, which ends the token loop in parse.
constexpr std::size_t kMaxPoints = PathSink::kMaxPoints;
// 2^20 = 1048576 gradient stops across every paint built; makePaint counts them in stopsOut_.
// Passing it leaves that one paint unpainted but does not end the image.
constexpr std::size_t kMaxStops = std::size_t(1) << 20;
// resolveGradient walks at most 33 definitions (steps 0 through 32), so a cycle of href references
// still ends.
constexpr int kMaxReferenceChain = 32;

enum class PaintKind : unsigned char { None, Color, CurrentColor, Url };

// One parsed fill or stroke value. rgb is meaningful only for Color, and url only for Url. url
// indexes ids_ so that Paint stays a plain copyable value.
struct Paint {
    PaintKind kind = PaintKind::None;
    std::uint32_t rgb = 0;
    int url = -1;                         // index of the referenced id, for kind Url
    PaintKind fallback = PaintKind::None; // for kind Url: None, Color or CurrentColor
    std::uint32_t fallbackRgb = 0;
};

// The computed style of an element: the inherited properties, then the element's own ones.
struct Style {
    Matrix xform; // element user space to root user space
    // The fill defaults to black (Color with rgb 0), while the stroke defaults to None.
    Paint fill{PaintKind::Color, 0, -1, PaintKind::None, 0};
    Paint stroke;
    double fillOpacity = 1, strokeOpacity = 1;
    double opacity = 1; // the element's opacity times its ancestors'
    double strokeWidth = 1, miterLimit = 4, dashOffset = 0;
    // Up to eight dash lengths in the element's user space. A dashCount of 0 means a solid stroke.
    float dash[8] = {};
    int dashCount = 0;
    char join = NSVG_JOIN_MITER, cap = NSVG_CAP_BUTT, fillRule = NSVG_FILLRULE_NONZERO;
    bool visible = true;
    std::uint32_t color = 0; // the 'color' property, for currentColor
    // Not inherited: reset for every element.
    bool displayNone = false;
    // The element's own opacity. applyStyle multiplies it into opacity after every property has
    // been read, so the order of attributes does not matter.
    double ownOpacity = 1;
    // The stop properties are reset for every element, so a stop never inherits a stop-color or
    // stop-opacity from its gradient or from an ancestor.
    bool stopCurrentColor = false;
    std::uint32_t stopRgb = 0;
    double stopOpacity = 1;
};

// Within one GradientDef, offsets never decrease, because addStop raises each new offset to at
// least the previous one.
struct Stop {
    double offset;
    std::uint32_t rgb;
    double opacity;
};

// The bits record which attributes were written on the element itself. resolveGradient uses them
// to tell an explicit value from a default, so that a referenced gradient can supply whatever is
// still missing.
enum GradientField : unsigned {
    kX1 = 1u << 0,
    kY1 = 1u << 1,
    kX2 = 1u << 2,
    kY2 = 1u << 3,
    kCx = 1u << 4,
    kCy = 1u << 5,
    kR = 1u << 6,
    kFx = 1u << 7,
    kFy = 1u << 8,
    kUnits = 1u << 9,
    kTransform = 1u << 10,
    kSpread = 1u << 11,
};

// A gradient element exactly as written. The length defaults come from defineGradient, and fx and
// fy keep Length's default because resolveGradient falls back to cx and cy for them.
struct GradientDef {
    std::string id;
    bool radial = false;
    std::string href; // id of the referenced gradient, without '#'
    unsigned set = 0; // GradientField bits given on this element
    Length x1, y1, x2, y2, cx, cy, r, fx, fy;
    bool objectBox = true;
    Matrix transform;
    char spread = NSVG_SPREAD_PAD;
    std::vector<Stop> stops;
};

// A gradient with its reference chain followed: every attribute known.
struct ResolvedGradient {
    bool radial = false;
    Length x1, y1, x2, y2, cx, cy, r, fx, fy;
    bool objectBox = true;
    Matrix transform;
    char spread = NSVG_SPREAD_PAD;
    const std::vector<Stop>* stops = nullptr;
};

// first is an offset in doubles into points_, and count is a number of points. Each run is read as
// a start point followed by three points per cubic segment, which is why the bounds loops step by
// 3.
struct SubpathRec {
    std::size_t first, count;
    bool closed;
};

// Everything build needs for one output shape. The points are already in root user space, and the
// stroke and dash lengths are already scaled by the element transform.
struct ShapeRec {
    std::string id;
    Paint fill, stroke; // currentColor already resolved
    double fillOpacity, strokeOpacity, opacity;
    double strokeWidth, miterLimit, dashOffset;
    float dash[8];
    int dashCount;
    char join, cap, fillRule;
    Matrix xform;
    double localBounds[4]; // in the element's user space, for objectBoundingBox gradients
    std::size_t firstSubpath, subpathCount;
};

enum class Element {
    Svg,
    Group,
    Defs,
    Path,
    Rect,
    Circle,
    Ellipse,
    Line,
    Polyline,
    Polygon,
    LinearGradient,
    RadialGradient,
    Stop,
    Other
};

// The prefix "svg:" is dropped only when something follows it, so "svg:rect" gives Rect while
// "svg:" on its own gives Other. An "a" element is treated as a plain group, and any name not in
// the table gives Other.
Element classify(std::string_view name) {
    if (name.size() > 4 && name.substr(0, 4) == "svg:")
        name.remove_prefix(4);
    static const struct {
        std::string_view name;
        Element element;
    } table[] = {
        {"svg", Element::Svg},
        {"g", Element::Group},
        {"a", Element::Group},
        {"defs", Element::Defs},
        {"path", Element::Path},
        {"rect", Element::Rect},
        {"circle", Element::Circle},
        {"ellipse", Element::Ellipse},
        {"line", Element::Line},
        {"polyline", Element::Polyline},
        {"polygon", Element::Polygon},
        {"linearGradient", Element::LinearGradient},
        {"radialGradient", Element::RadialGradient},
        {"stop", Element::Stop},
    };
    for (const auto& e : table)
        if (e.name == name)
            return e.element;
    return Element::Other;
}

enum class Align { None, Min, Mid, Max };

// Alpha goes into the top byte and the low 24 bits keep the colour. For example, alpha 0.5 gives
// lround(127.5) = 128, which is 0x80. Values above 1 are clamped to 1, and values at or below 0,
// as well as NaN, become 0.
std::uint32_t withAlpha(std::uint32_t rgb, double alpha) {
    double a = alpha > 0 ? std::min(1.0, alpha) : 0.0; // NaN becomes 0
    return (rgb & 0xFFFFFFu) | (static_cast<std::uint32_t>(std::lround(a * 255.0)) << 24);
}

// dst must hold 64 bytes. Longer ids are cut to 63 characters and always NUL-terminated.
void copyId(char* dst, std::string_view src) {
    std::size_t n = std::min<std::size_t>(src.size(), 63);
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// Only gradient paints own heap memory, so a colour paint is never freed here. Resetting the type
// to none makes a second call harmless, which build relies on when it drops a stroke and later
// deletes the shape.
void deleteGradientPaint(NSVGpaint& paint) {
    if (paint.type == NSVG_PAINT_LINEAR_GRADIENT || paint.type == NSVG_PAINT_RADIAL_GRADIENT)
        std::free(paint.gradient);
    paint.type = NSVG_PAINT_NONE;
}

// Frees the path list, both gradient paints and the shape itself. build uses it for shapes it
// abandons, and nsvgDelete uses it for every shape in an image.
void deleteShape(NSVGshape* shape) {
    NSVGpath* path = shape->paths;
    while (path) {
        NSVGpath* next = path->next;
        std::free(path->pts);
        std::free(path);
        path = next;
    }
    deleteGradientPaint(shape->fill);
    deleteGradientPaint(shape->stroke);
    std::free(shape);
}

// Used once per document. parse feeds tokens to startElement and endElement, which keep a stack of
// computed styles and record shapes, points and gradients. build then converts these records into
// malloc'd NSVG structures.
class Parser {
public:
    Parser(const char* units, float dpi);
    NSVGimage* parse(const char* text, std::size_t length);

private:
    // name is used to match end tags. render becomes false inside defs, shapes, gradients, stops,
    // unknown elements and display:none subtrees, so shapes under them are never added.
    struct Frame {
        std::string_view name;
        Style style;
        int gradient = -1;  // index into gradients_ for a gradient element
        bool render = true; // shapes inside are drawn
    };

    void startElement(const xml::Token& token);
    void endElement(std::string_view name);
    void startRoot(const xml::Token& token);
    void applyStyle(const xml::Token& token, const Style& parent, Style& s);
    void applyProperty(Style& s, std::string_view name, std::string_view value);
    bool parsePaint(std::string_view value, Paint& out);
    int internId(std::string_view id);
    double toUser(const Length& l, int axis) const; // axis 0 x, 1 y, 2 other
    bool lengthAttr(const xml::Token& token, std::string_view name, int axis, double& out) const;
    void buildGeometry(Element kind, const xml::Token& token);
    void addShape(Element kind, const xml::Token& token, const Style& style);
    int defineGradient(const xml::Token& token, bool radial);
    void addStop(const xml::Token& token, const Style& style, GradientDef& gradient);
    const ResolvedGradient& resolveGradient(int index);
    Matrix viewBoxMatrix(double& width, double& height);
    bool makePaint(const Paint& paint, double opacity, const ShapeRec& rec, const Matrix& toDoc,
                   NSVGpaint& out, char* gradientId);
    NSVGimage* build();

    double dpi_;
    double unitsPerPixel_ = 1;
    std::vector<Frame> stack_;
    // While this is nonzero, every token is swallowed. It counts the open elements beyond
    // kMaxDepth, and any end tag decrements it whatever its name.
    std::size_t skipDepth_ = 0;
    // Set when the root closes or the point budget is spent. It ends the loop in parse and keeps
    // startElement from pushing further frames.
    bool done_ = false;
    bool haveRoot_ = false;

    // Root geometry.
    double width_ = 0, height_ = 0; // px, 0 when not given
    bool viewBox_ = false;
    double vbX_ = 0, vbY_ = 0, vbW_ = 0, vbH_ = 0;
    Align alignX_ = Align::Mid, alignY_ = Align::Mid;
    bool slice_ = false;
    // The lengths that percentages resolve against: the viewBox size when there is one, otherwise
    // the root width and height, and 0 before the root is seen.
    double viewportW_ = 0, viewportH_ = 0; // for percentages

    std::vector<std::string> ids_; // ids named by url() paints
    std::unordered_map<std::string, int> idIndex_;
    std::vector<GradientDef> gradients_;
    std::unordered_map<std::string, int> gradientById_;
    // Sized in build and filled lazily by resolveGradient. resolvedDone_ marks which entries are
    // valid.
    std::vector<ResolvedGradient> resolved_; // per gradient, filled on first use
    std::vector<char> resolvedDone_;

    // One sink is reused for every shape. buildGeometry clears it first, and addShape copies its
    // points out before the next shape.
    PathSink sink_;
    std::vector<double> points_; // root user space
    std::vector<SubpathRec> subpaths_;
    std::vector<ShapeRec> shapes_;
    // The total number of stops in all gradients handed out so far, checked against kMaxStops.
    std::size_t stopsOut_ = 0;
};

Parser::Parser(const char* units, float dpi) {
    // A dpi that is non-finite, zero or negative becomes 96.
    dpi_ = (std::isfinite(dpi) && dpi > 0) ? dpi : 96.0;
    Unit u = Unit::Px;
    // unitScale gives pixels per unit, so its reciprocal is output units per pixel. A null,
    // unknown or percent unit name leaves the output in pixels (1).
    if (units && parseUnitName(units, u) && u != Unit::Percent)
        unitsPerPixel_ = 1.0 / unitScale(u, dpi_);
}

int Parser::internId(std::string_view id) {
    // The same id always returns the same index. New ids are appended to ids_ and the key is moved
    // into the map.
    std::string key(id);
    auto it = idIndex_.find(key);
    if (it != idIndex_.end())
        return it->second;
    int index = static_cast<int>(ids_.size());
    ids_.push_back(key);
    idIndex_.emplace(std::move(key), index);
    return index;
}

double Parser::toUser(const Length& l, int axis) const {
    // Percentages resolve against the viewport, and axis 2 uses the normalised diagonal
    // sqrt((w²+h²)/2). For example, a 300 by 400 viewport gives sqrt(125000) ≈ 353.55, so 10% is
    // about 35.36. Before the root is seen, the viewport is 0, so every percentage gives 0.
    if (l.unit == Unit::Percent) {
        double ref = axis == 0 ? viewportW_
                     : axis == 1
                         ? viewportH_
                         : std::sqrt((viewportW_ * viewportW_ + viewportH_ * viewportH_) / 2);
        return l.value / 100.0 * ref;
    }
    return l.value * unitScale(l.unit, dpi_);
}

bool Parser::lengthAttr(const xml::Token& token, std::string_view name, int axis,
                        double& out) const {
    // out is written only on success, so callers set their defaults before calling and treat a
    // missing or malformed attribute the same way.
    const std::string_view* v = token.find(name);
    Length l;
    if (!v || !parseLength(*v, l))
        return false;
    out = toUser(l, axis);
    return true;
}

bool Parser::parsePaint(std::string_view value, Paint& out) {
    // On failure out is left unchanged, so the value inherited from the parent stays in effect.
    // Accepted forms are none, currentColor, a colour, and url(#id) with optional quotes and an
    // optional fallback after the closing parenthesis.
    value = trim(value);
    if (value == "none") {
        out = Paint{};
        return true;
    }
    if (value == "currentColor") {
        out = Paint{};
        out.kind = PaintKind::CurrentColor;
        return true;
    }
    // substr clamps to the string's length, so a value shorter than four characters simply fails
    // the comparison.
    if (value.substr(0, 4) == "url(") {
        std::size_t close = value.find(')');
        if (close == std::string_view::npos)
            return false;
        std::string_view ref = trim(value.substr(4, close - 4));
        if (ref.size() >= 2 && (ref.front() == '"' || ref.front() == '\'') &&
            ref.back() == ref.front())
            ref = ref.substr(1, ref.size() - 2);
        // Only local references are accepted. For example, url(file.svg#g) fails here and the
        // inherited paint is kept.
        if (ref.empty() || ref[0] != '#')
            return false;
        Paint p;
        p.kind = PaintKind::Url;
        p.url = internId(ref.substr(1));
        // Anything after ')' is the fallback. For example, "url(#g) red" gives Url with fallback
        // Color, and "url(#g) none" or nothing gives no fallback. An unreadable fallback rejects
        // the whole value.
        std::string_view rest = trim(value.substr(close + 1));
        if (rest == "currentColor") {
            p.fallback = PaintKind::CurrentColor;
        } else if (!rest.empty() && rest != "none") {
            if (!parseColor(rest, p.fallbackRgb))
                return false;
            p.fallback = PaintKind::Color;
        }
        out = p;
        return true;
    }
    std::uint32_t rgb;
    if (!parseColor(value, rgb))
        return false;
    out = Paint{};
    out.kind = PaintKind::Color;
    out.rgb = rgb;
    return true;
}

void Parser::applyProperty(Style& s, std::string_view name, std::string_view value) {
    // s starts as a copy of the parent's style, so returning on an empty value or "inherit" keeps
    // the inherited value. Unknown property names, and values that fail to parse, are ignored in
    // the same way.
    value = trim(value);
    if (value.empty() || value == "inherit")
        return;
    double v;
    Length l;
    std::uint32_t rgb;
    if (name == "fill") {
        parsePaint(value, s.fill);
    } else if (name == "stroke") {
        parsePaint(value, s.stroke);
    } else if (name == "fill-opacity") {
        if (parseFraction(value, v))
            s.fillOpacity = v;
    } else if (name == "stroke-opacity") {
        if (parseFraction(value, v))
            s.strokeOpacity = v;
    } else if (name == "opacity") {
        if (parseFraction(value, v))
            s.ownOpacity = v;
    } else if (name == "stroke-width") {
        // Negative widths are ignored. Percentages use the diagonal axis.
        if (parseLength(value, l) && l.value >= 0)
            s.strokeWidth = toUser(l, 2);
    } else if (name == "stroke-miterlimit") {
        // A miter limit below 1 is ignored, keeping the current limit.
        if (parseNumber(value, v) && v >= 1)
            s.miterLimit = v;
    } else if (name == "stroke-dashoffset") {
        if (parseLength(value, l))
            s.dashOffset = toUser(l, 2);
    } else if (name == "stroke-dasharray") {
        // "none" clears the dashes. Otherwise every entry is read with an optional unit, and any
        // malformed or negative entry leaves the whole property ignored.
        if (value == "none") {
            s.dashCount = 0;
            return;
        }
        // Sixteen slots leave room for an odd list of up to seven kept entries to be doubled
        // before the copy is cut to eight.
        float dash[16];
        int n = 0;
        double sum = 0;
        const char* p = value.data();
        const char* end = p + value.size();
        while (p < end) {
            double d;
            if (!readNumber(p, end, d))
                return; // malformed: ignored
            Length dl{d, Unit::User};
            const char* unitStart = p;
            // The unit suffix runs up to the next space or comma. An unknown unit name makes the
            // whole property ignored.
            while (p < end && !isSpace(*p) && *p != ',')
                ++p;
            if (p != unitStart &&
                !parseUnitName(std::string_view(unitStart, static_cast<std::size_t>(p - unitStart)),
                               dl.unit))
                return;
            double len = toUser(dl, 2);
            if (len < 0)
                return;
            if (n < 8)
                dash[n++] = static_cast<float>(len);
            // The sum includes entries past the eighth, even though only eight are stored.
            sum += len;
            skipCommaSpace(p, end);
        }
        // An empty list, or one whose sum is zero or NaN, means a solid stroke.
        if (n == 0 || !(sum > 0)) {
            s.dashCount = 0;
            return;
        }
        // For example, "5 3 2" becomes 5 3 2 5 3 2 and has count 6. A list of 7 doubles to 14, of
        // which the first 8 are kept. A list of 9 keeps 8 and is not doubled, because n is then
        // even.
        if (n % 2 == 1) { // an odd list is repeated to make it even
            for (int i = 0; i < n; ++i)
                dash[n + i] = dash[i];
            n *= 2;
        }
        s.dashCount = std::min(n, 8);
        std::copy(dash, dash + s.dashCount, s.dash);
    } else if (name == "stroke-linejoin") {
        // miter-clip and arcs are drawn as plain miter joins.
        if (value == "miter" || value == "miter-clip" || value == "arcs")
            s.join = NSVG_JOIN_MITER;
        else if (value == "round")
            s.join = NSVG_JOIN_ROUND;
        else if (value == "bevel")
            s.join = NSVG_JOIN_BEVEL;
    } else if (name == "stroke-linecap") {
        if (value == "butt")
            s.cap = NSVG_CAP_BUTT;
        else if (value == "round")
            s.cap = NSVG_CAP_ROUND;
        else if (value == "square")
            s.cap = NSVG_CAP_SQUARE;
    } else if (name == "fill-rule") {
        if (value == "nonzero")
            s.fillRule = NSVG_FILLRULE_NONZERO;
        else if (value == "evenodd")
            s.fillRule = NSVG_FILLRULE_EVENODD;
    } else if (name == "display") {
        // display is not inherited. Its effect reaches descendants through Frame::render instead.
        s.displayNone = value == "none";
    } else if (name == "visibility") {
        // visibility is inherited, and a descendant can turn it back on with "visible".
        if (value == "visible")
            s.visible = true;
        else if (value == "hidden" || value == "collapse")
            s.visible = false;
    } else if (name == "color") {
        if (parseColor(value, rgb))
            s.color = rgb;
    } else if (name == "stop-color") {
        // currentColor is resolved later in addStop, using the stop's own 'color' property.
        if (value == "currentColor") {
            s.stopCurrentColor = true;
        } else if (parseColor(value, rgb)) {
            s.stopCurrentColor = false;
            s.stopRgb = rgb;
        }
    } else if (name == "stop-opacity") {
        if (parseFraction(value, v))
            s.stopOpacity = v;
    }
}

// Presentation attributes first, then the style attribute, which wins; then the transform.
void Parser::applyStyle(const xml::Token& token, const Style& parent, Style& s) {
    // The copy brings in every inherited property. The reset lines below clear the non-inherited
    // ones.
    s = parent;
    s.displayNone = false;
    s.ownOpacity = 1;
    s.stopCurrentColor = false;
    s.stopRgb = 0;
    s.stopOpacity = 1;
    std::string_view style;
    const std::string_view* transform = nullptr;
    // Presentation attributes are applied in document order. The style attribute and transform are
    // held back so they are applied afterwards, whatever their position in the tag.
    for (std::size_t i = 0; i < token.attributeCount; ++i) {
        const xml::Attribute& a = token.attributes[i];
        if (a.name == "style")
            style = a.value;
        else if (a.name == "transform")
            transform = &a.value;
        else
            applyProperty(s, a.name, a.value);
    }
    // An absent style attribute leaves an empty range, so the loop does not run.
    const char* p = style.data();
    const char* end = p + style.size();
    while (p < end) {
        const char* semi = p;
        while (semi < end && *semi != ';')
            ++semi;
        std::string_view decl(p, static_cast<std::size_t>(semi - p));
        std::size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            std::string_view value = trim(decl.substr(colon + 1));
            // "!important" is stripped but gives no extra precedence: the declaration is applied
            // like any other.
            std::size_t bang = value.find("!important");
            if (bang != std::string_view::npos)
                value = trim(value.substr(0, bang));
            applyProperty(s, trim(decl.substr(0, colon)), value);
        }
        p = semi < end ? semi + 1 : end;
    }
    if (transform) {
        // The composed matrix applies the element's own transform first and then the parent's. If
        // parsing fails, the parent's matrix copied above stays in place.
        Matrix m;
        if (parseTransform(*transform, m))
            s.xform = parent.xform * m;
    }
    // Opacity multiplies down the tree. For example, a parent at 0.5 with an own opacity of 0.4
    // gives 0.2.
    s.opacity = parent.opacity * s.ownOpacity;
}

void Parser::startRoot(const xml::Token& token) {
    haveRoot_ = true;
    // A viewBox needs four numbers with a positive width and height, otherwise it is ignored. For
    // example, "0 0 100" fails on the fourth number.
    if (const std::string_view* vb = token.find("viewBox")) {
        double v[4];
        const char* p = vb->data();
        const char* end = p + vb->size();
        bool ok = true;
        skipSpace(p, end);
        for (int i = 0; i < 4 && ok; ++i) {
            ok = readNumber(p, end, v[i]);
            skipCommaSpace(p, end);
        }
        if (ok && v[2] > 0 && v[3] > 0) {
            viewBox_ = true;
            vbX_ = v[0];
            vbY_ = v[1];
            vbW_ = v[2];
            vbH_ = v[3];
        }
    }
    // A root width or height in percent resolves against the viewBox size, or gives 0 without one.
    // For example, width="50%" with viewBox "0 0 200 100" gives 100. Non-positive results stay 0,
    // which means "not given".
    for (int axis = 0; axis < 2; ++axis) {
        const std::string_view* v = token.find(axis == 0 ? "width" : "height");
        Length l;
        if (!v || !parseLength(*v, l))
            continue;
        double px;
        if (l.unit == Unit::Percent)
            px = viewBox_ ? l.value / 100.0 * (axis == 0 ? vbW_ : vbH_) : 0;
        else
            px = l.value * unitScale(l.unit, dpi_);
        if (px > 0)
            (axis == 0 ? width_ : height_) = px;
    }
    if (const std::string_view* par = token.find("preserveAspectRatio")) {
        const char* p = par->data();
        const char* end = p + par->size();
        std::string_view words[3];
        int n = 0;
        // At most three whitespace-separated words are read: an optional "defer", the alignment,
        // and an optional "slice".
        while (p < end && n < 3) {
            skipSpace(p, end);
            const char* w = p;
            while (p < end && !isSpace(*p))
                ++p;
            if (p > w)
                words[n++] = std::string_view(w, static_cast<std::size_t>(p - w));
        }
        int i = 0;
        if (n > 0 && words[0] == "defer")
            ++i;
        if (i < n) {
            std::string_view align = words[i++];
            if (align == "none") {
                alignX_ = alignY_ = Align::None;
            } else if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
                auto part = [](std::string_view s, Align& out) {
                    if (s == "Min")
                        out = Align::Min;
                    else if (s == "Mid")
                        out = Align::Mid;
                    else if (s == "Max")
                        out = Align::Max;
                };
                part(align.substr(1, 3), alignX_);
                part(align.substr(5, 3), alignY_);
            }
        }
        if (i < n && words[i] == "slice")
            slice_ = true;
    }
    // These must be set before applyStyle runs below, so that the root's own percentage lengths
    // resolve.
    viewportW_ = viewBox_ ? vbW_ : width_;
    viewportH_ = viewBox_ ? vbH_ : height_;

    Frame root;
    root.name = token.name;
    // The root's style starts from a default Style rather than from any parent.
    applyStyle(token, Style{}, root.style);
    root.style.xform = Matrix{}; // a transform on the root is not supported
    root.render = !root.style.displayNone;
    stack_.push_back(root);
}

void Parser::startElement(const xml::Token& token) {
    // Inside a skipped subtree only the nesting is counted. A self-closing tag opens nothing, so
    // it is not counted.
    if (skipDepth_ > 0) {
        if (!token.selfClosing)
            ++skipDepth_;
        return;
    }
    Element kind = classify(token.name);
    if (stack_.empty()) {
        // Tokens before the root are ignored, and so is any second root, since done_ has already
        // stopped parsing once the first one closed.
        if (kind != Element::Svg || haveRoot_)
            return; // markup outside the document
        startRoot(token);
        if (token.selfClosing)
            endElement(token.name);
        return;
    }
    // The root counts toward the depth. A self-closing element at the limit is simply dropped. An
    // open one starts skipping, and its matching end tag brings skipDepth_ back to 0.
    if (stack_.size() >= kMaxDepth) {
        if (!token.selfClosing)
            skipDepth_ = 1;
        return;
    }
    Frame f;
    f.name = token.name;
    applyStyle(token, stack_.back().style, f.style);
    // Once an ancestor stops rendering, no descendant can render again.
    f.render = stack_.back().render && !f.style.displayNone;
    switch (kind) {
    case Element::Svg: // a nested document is drawn as a group
    case Element::Group:
        break;
    case Element::Path:
    case Element::Rect:
    case Element::Circle:
    case Element::Ellipse:
    case Element::Line:
    case Element::Polyline:
    case Element::Polygon:
        // A shape is recorded at its start tag because its geometry is entirely in attributes. Its
        // frame then stops rendering, so any children it has are not drawn.
        if (f.render && f.style.visible)
            addShape(kind, token, f.style);
        f.render = false;
        break;
    case Element::LinearGradient:
    case Element::RadialGradient:
        f.gradient = defineGradient(token, kind == Element::RadialGradient);
        f.render = false;
        break;
    case Element::Stop:
        // A stop counts only as a direct child of a gradient. A stop's own frame has gradient -1,
        // so a nested stop is ignored.
        if (stack_.back().gradient >= 0)
            addStop(token, f.style, gradients_[static_cast<std::size_t>(stack_.back().gradient)]);
        f.render = false;
        break;
    case Element::Defs:
    case Element::Other:
        f.render = false;
        break;
    }
    // addShape sets done_ when the point budget is spent. No frame is pushed, and parse stops at
    // its next check.
    if (done_)
        return;
    if (!token.selfClosing)
        stack_.push_back(std::move(f));
}

void Parser::endElement(std::string_view name) {
    if (skipDepth_ > 0) {
        --skipDepth_;
        return;
    }
    // The search pops to the nearest open frame with this name, dropping any unclosed frames
    // inside it. For example, "<g><path>" followed by "</g>" pops both. An end tag that matches no
    // open frame changes nothing.
    for (std::size_t i = stack_.size(); i-- > 0;) {
        if (stack_[i].name == name) {
            stack_.resize(i);
            if (stack_.empty())
                done_ = true;
            return;
        }
    }
}

void Parser::buildGeometry(Element kind, const xml::Token& token) {
    // Each kind emits its outline in the element's own user space. Kinds that return early,
    // because a required attribute is missing or a size is not positive, skip finish and leave the
    // sink as clear() left it.
    sink_.clear();
    switch (kind) {
    case Element::Path:
        if (const std::string_view* d = token.find("d"))
            parsePathData(*d, sink_);
        break;
    case Element::Rect: {
        // A radius of -1 marks an attribute that was not given.
        double x = 0, y = 0, w = 0, h = 0, rx = -1, ry = -1;
        lengthAttr(token, "x", 0, x);
        lengthAttr(token, "y", 1, y);
        if (!lengthAttr(token, "width", 0, w) || !lengthAttr(token, "height", 1, h))
            return;
        if (!(w > 0) || !(h > 0))
            return;
        // A radius that is given supplies the one that is missing, and both are clamped to half
        // the size. For example, w=100, h=40 and rx=30 give ry=30, clamped to 20. The top and
        // bottom sides are then drawn (100 > 60), but the left and right sides are not (40 is not
        // greater than 40).
        bool hasRx = lengthAttr(token, "rx", 0, rx) && rx >= 0;
        bool hasRy = lengthAttr(token, "ry", 1, ry) && ry >= 0;
        if (!hasRx)
            rx = hasRy ? ry : 0;
        if (!hasRy)
            ry = hasRx ? rx : 0;
        rx = std::min(rx, w / 2);
        ry = std::min(ry, h / 2);
        // The outline runs clockwise in y-down space, starting just right of the top-left corner
        // and ending with that corner's arc.
        if (rx > 0 && ry > 0) {
            // Straight sides only where the corners leave some.
            bool sidesX = w > 2 * rx, sidesY = h > 2 * ry;
            sink_.moveTo(x + rx, y);
            if (sidesX)
                sink_.lineTo(x + w - rx, y);
            sink_.arcTo(rx, ry, 0, false, true, x + w, y + ry);
            if (sidesY)
                sink_.lineTo(x + w, y + h - ry);
            sink_.arcTo(rx, ry, 0, false, true, x + w - rx, y + h);
            if (sidesX)
                sink_.lineTo(x + rx, y + h);
            sink_.arcTo(rx, ry, 0, false, true, x, y + h - ry);
            if (sidesY)
                sink_.lineTo(x, y + ry);
            sink_.arcTo(rx, ry, 0, false, true, x + rx, y);
        } else {
            sink_.moveTo(x, y);
            sink_.lineTo(x + w, y);
            sink_.lineTo(x + w, y + h);
            sink_.lineTo(x, y + h);
        }
        sink_.close();
        break;
    }
    case Element::Circle:
    case Element::Ellipse: {
        double cx = 0, cy = 0, rx = 0, ry = 0;
        lengthAttr(token, "cx", 0, cx);
        lengthAttr(token, "cy", 1, cy);
        if (kind == Element::Circle) {
            // A circle's r resolves percentages against the diagonal axis, while an ellipse's rx
            // and ry use the x and y axes.
            if (!lengthAttr(token, "r", 2, rx))
                return;
            ry = rx;
        } else if (!lengthAttr(token, "rx", 0, rx) || !lengthAttr(token, "ry", 1, ry)) {
            return;
        }
        // A zero, negative or NaN radius draws nothing.
        if (!(rx > 0) || !(ry > 0))
            return;
        // Four quarter arcs, starting at the rightmost point and moving clockwise through the
        // bottom, left and top points.
        sink_.moveTo(cx + rx, cy);
        sink_.arcTo(rx, ry, 0, false, true, cx, cy + ry);
        sink_.arcTo(rx, ry, 0, false, true, cx - rx, cy);
        sink_.arcTo(rx, ry, 0, false, true, cx, cy - ry);
        sink_.arcTo(rx, ry, 0, false, true, cx + rx, cy);
        sink_.close();
        break;
    }
    case Element::Line: {
        // Missing coordinates default to 0, and a zero-length line is still emitted.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        lengthAttr(token, "x1", 0, x1);
        lengthAttr(token, "y1", 1, y1);
        lengthAttr(token, "x2", 0, x2);
        lengthAttr(token, "y2", 1, y2);
        sink_.moveTo(x1, y1);
        sink_.lineTo(x2, y2);
        break;
    }
    case Element::Polyline:
    case Element::Polygon: {
        const std::string_view* pts = token.find("points");
        if (!pts)
            return;
        const char* p = pts->data();
        const char* end = p + pts->size();
        bool first = true;
        skipSpace(p, end);
        // Numbers are read in x,y pairs. Reading stops at the first incomplete pair or unreadable
        // text, and the pairs before it are kept. For example, "0,0 10,0 10" gives two points.
        while (p < end) {
            double x, y;
            if (!readNumber(p, end, x))
                break;
            skipCommaSpace(p, end);
            if (!readNumber(p, end, y))
                break;
            skipCommaSpace(p, end);
            if (first)
                sink_.moveTo(x, y);
            else
                sink_.lineTo(x, y);
            first = false;
        }
        // A polygon is closed, while a polyline stays open.
        if (kind == Element::Polygon)
            sink_.close();
        break;
    }
    default:
        break;
    }
    sink_.finish();
}

void Parser::addShape(Element kind, const xml::Token& token, const Style& style) {
    buildGeometry(kind, token);
    const std::vector<PathSink::Subpath>& subs = sink_.subpaths();
    if (subs.empty())
        return;
    const std::vector<double>& pts = sink_.points();
    std::size_t count = 0;
    for (const PathSink::Subpath& s : subs)
        count += s.count;
    // All of the shape's subpaths are counted before anything is appended, so a shape that would
    // pass the budget is left out completely.
    if (points_.size() / 2 + count > kMaxPoints) {
        done_ = true; // the budget is spent: the image ends here
        return;
    }

    ShapeRec rec;
    if (const std::string_view* id = token.find("id"))
        rec.id = std::string(id->substr(0, 63));
    // Starting at +/-HUGE_VAL means the first point always sets the bounds. Shapes without a url
    // paint keep these inverted bounds, which are never read.
    rec.localBounds[0] = rec.localBounds[1] = HUGE_VAL;
    rec.localBounds[2] = rec.localBounds[3] = -HUGE_VAL;
    rec.firstSubpath = subpaths_.size();
    rec.subpathCount = subs.size();
    const Matrix& m = style.xform;
    // The box in the element's own space serves bounding-box gradients only.
    bool needBox = style.fill.kind == PaintKind::Url || style.stroke.kind == PaintKind::Url;
    for (const PathSink::Subpath& s : subs) {
        const double* q = pts.data() + s.first;
        // The bounds are taken from the untransformed points, because bounding-box gradients span
        // the element's own space.
        for (std::size_t i = 0; needBox && i + 3 < s.count; i += 3)
            cubicBounds(q + 2 * i, q + 2 * i + 2, q + 2 * i + 4, q + 2 * i + 6, rec.localBounds);
        subpaths_.push_back({points_.size(), s.count, s.closed});
        // Points are moved into root user space now, so build only has to apply the viewBox
        // mapping.
        for (std::size_t i = 0; i < s.count; ++i) {
            double x, y;
            m.apply(q[2 * i], q[2 * i + 1], x, y);
            points_.push_back(x);
            points_.push_back(y);
        }
    }

    // currentColor is resolved here, from the element's own 'color' property, for both the paint
    // and a url fallback. After this, makePaint sees only Color, None or Url.
    auto resolveCurrent = [&](Paint p) {
        if (p.kind == PaintKind::CurrentColor) {
            p.kind = PaintKind::Color;
            p.rgb = style.color;
        }
        if (p.kind == PaintKind::Url && p.fallback == PaintKind::CurrentColor) {
            p.fallback = PaintKind::Color;
            p.fallbackRgb = style.color;
        }
        return p;
    };
    rec.fill = resolveCurrent(style.fill);
    rec.stroke = resolveCurrent(style.stroke);
    rec.fillOpacity = style.fillOpacity;
    rec.strokeOpacity = style.strokeOpacity;
    rec.opacity = style.opacity;
    // Stroke and dash lengths are scaled by the transform's average scale because the points are
    // already transformed. For example, a scale(2) transform with stroke-width 3 gives 6.
    double scale = m.averageScale();
    rec.strokeWidth = style.strokeWidth * scale;
    rec.miterLimit = style.miterLimit;
    rec.dashOffset = style.dashOffset * scale;
    rec.dashCount = style.dashCount;
    // All eight entries are copied, including those past dashCount.
    for (int i = 0; i < 8; ++i)
        rec.dash[i] = static_cast<float>(style.dash[i] * scale);
    rec.join = style.join;
    rec.cap = style.cap;
    rec.fillRule = style.fillRule;
    rec.xform = m;
    shapes_.push_back(std::move(rec));
}

int Parser::defineGradient(const xml::Token& token, bool radial) {
    GradientDef g;
    g.radial = radial;
    // Defaults, used when neither the element nor its references give a value.
    g.x1 = {0, Unit::Percent};
    g.y1 = {0, Unit::Percent};
    g.x2 = {100, Unit::Percent};
    g.y2 = {0, Unit::Percent};
    g.cx = g.cy = g.r = {50, Unit::Percent};
    static const struct {
        std::string_view name;
        GradientField field;
        Length GradientDef::*member;
    } lengths[] = {
        {"x1", kX1, &GradientDef::x1}, {"y1", kY1, &GradientDef::y1}, {"x2", kX2, &GradientDef::x2},
        {"y2", kY2, &GradientDef::y2}, {"cx", kCx, &GradientDef::cx}, {"cy", kCy, &GradientDef::cy},
        {"r", kR, &GradientDef::r},    {"fx", kFx, &GradientDef::fx}, {"fy", kFy, &GradientDef::fy},
    };
    for (std::size_t i = 0; i < token.attributeCount; ++i) {
        const xml::Attribute& a = token.attributes[i];
        // An attribute repeated on the same tag overwrites the earlier value.
        if (a.name == "id") {
            g.id = std::string(a.value);
        } else if (a.name == "href" || a.name == "xlink:href") {
            std::string_view ref = trim(a.value);
            if (!ref.empty() && ref[0] == '#')
                g.href = std::string(ref.substr(1));
        } else if (a.name == "gradientUnits") {
            std::string_view v = trim(a.value);
            if (v == "userSpaceOnUse" || v == "objectBoundingBox") {
                g.objectBox = v == "objectBoundingBox";
                g.set |= kUnits;
            }
        } else if (a.name == "gradientTransform") {
            if (parseTransform(a.value, g.transform))
                g.set |= kTransform;
        } else if (a.name == "spreadMethod") {
            std::string_view v = trim(a.value);
            char spread = -1;
            if (v == "pad")
                spread = NSVG_SPREAD_PAD;
            else if (v == "reflect")
                spread = NSVG_SPREAD_REFLECT;
            else if (v == "repeat")
                spread = NSVG_SPREAD_REPEAT;
            if (spread >= 0) {
                g.spread = spread;
                g.set |= kSpread;
            }
        } else {
            // Every table entry is checked, but at most one name matches. A value that fails to
            // parse leaves the default in place and sets no bit.
            for (const auto& l : lengths) {
                Length v;
                if (a.name == l.name && parseLength(a.value, v)) {
                    g.*(l.member) = v;
                    g.set |= l.field;
                }
            }
        }
    }
    int index = static_cast<int>(gradients_.size());
    // emplace keeps the first gradient with a given id, so a later duplicate is stored but can
    // never be found by id.
    if (!g.id.empty())
        gradientById_.emplace(g.id, index);
    gradients_.push_back(std::move(g));
    return index;
}

void Parser::addStop(const xml::Token& token, const Style& style, GradientDef& gradient) {
    // A missing offset is 0.
    double offset = 0;
    if (const std::string_view* v = token.find("offset"))
        parseFraction(*v, offset);
    // For example, stops at 0.5 and then 0.3 give a second offset of 0.5.
    if (!gradient.stops.empty())
        offset = std::max(offset, gradient.stops.back().offset);
    // The colour and opacity come from the stop's computed style, where stop-color and
    // stop-opacity were read as properties.
    std::uint32_t rgb = style.stopCurrentColor ? style.color : style.stopRgb;
    gradient.stops.push_back({offset, rgb, style.stopOpacity});
}

const ResolvedGradient& Parser::resolveGradient(int index) {
    // The result is cached per gradient index, and resolved_ and resolvedDone_ must already be
    // sized, as build does. The walk is a loop over the href chain, not a recursion.
    std::size_t at = static_cast<std::size_t>(index);
    if (resolvedDone_[at])
        return resolved_[at];
    resolvedDone_[at] = 1;
    ResolvedGradient& r = resolved_[at];
    const GradientDef& self = gradients_[at];
    r.radial = self.radial;
    unsigned have = 0;
    const GradientDef* g = &self;
    // The gradient itself comes first, then each href in turn, and the first definition that gives
    // a field wins. For example, A (href=#B, x1=10%) and B (x1=0, x2=50%, with stops) give x1=10%
    // from A, x2=50% from B, and B's stops.
    for (int step = 0; g && step <= kMaxReferenceChain; ++step) {
        auto take = [&](unsigned field, const Length& from, Length& to) {
            if ((g->set & field) && !(have & field)) {
                to = from;
                have |= field;
            }
        };
        // Geometry is only taken from gradients of the same kind. Units, transform, spread and
        // stops can come from either kind.
        if (g->radial == self.radial) {
            take(kX1, g->x1, r.x1);
            take(kY1, g->y1, r.y1);
            take(kX2, g->x2, r.x2);
            take(kY2, g->y2, r.y2);
            take(kCx, g->cx, r.cx);
            take(kCy, g->cy, r.cy);
            take(kR, g->r, r.r);
            take(kFx, g->fx, r.fx);
            take(kFy, g->fy, r.fy);
        }
        if ((g->set & kUnits) && !(have & kUnits)) {
            r.objectBox = g->objectBox;
            have |= kUnits;
        }
        if ((g->set & kTransform) && !(have & kTransform)) {
            r.transform = g->transform;
            have |= kTransform;
        }
        if ((g->set & kSpread) && !(have & kSpread)) {
            r.spread = g->spread;
            have |= kSpread;
        }
        if (!r.stops && !g->stops.empty())
            r.stops = &g->stops;
        if (g->href.empty())
            break;
        auto it = gradientById_.find(g->href);
        // A reference to an unknown id ends the walk.
        g = it == gradientById_.end() ? nullptr : &gradients_[static_cast<std::size_t>(it->second)];
    }
    // What nobody gave keeps the element's own defaults.
    if (!(have & kX1))
        r.x1 = self.x1;
    if (!(have & kY1))
        r.y1 = self.y1;
    if (!(have & kX2))
        r.x2 = self.x2;
    if (!(have & kY2))
        r.y2 = self.y2;
    if (!(have & kCx))
        r.cx = self.cx;
    if (!(have & kCy))
        r.cy = self.cy;
    if (!(have & kR))
        r.r = self.r;
    // A focal point that nobody gave defaults to the resolved centre, so these lines must come
    // after cx and cy are settled.
    if (!(have & kFx))
        r.fx = r.cx;
    if (!(have & kFy))
        r.fy = r.cy;
    return r;
}

// Builds one paint. Returns false only when memory ran out.
bool Parser::makePaint(const Paint& paint, double opacity, const ShapeRec& rec, const Matrix& toDoc,
                       NSVGpaint& out, char* gradientId) {
    // out starts as no paint. Each early return that leaves it that way means "not painted", which
    // is distinct from a false return for a failed allocation.
    out.type = NSVG_PAINT_NONE;
    out.color = 0;
    auto solid = [&](std::uint32_t rgb, double alpha) {
        out.type = NSVG_PAINT_COLOR;
        out.color = withAlpha(rgb, alpha);
        return true;
    };
    if (paint.kind == PaintKind::Color)
        return solid(paint.rgb, opacity);
    // currentColor was resolved in addShape, so anything that is neither Color nor Url is None.
    if (paint.kind != PaintKind::Url)
        return true;

    const std::string& id = ids_[static_cast<std::size_t>(paint.url)];
    auto found = gradientById_.find(id);
    // An id that names no gradient falls back to the fallback colour, or to no paint when there is
    // none.
    if (found == gradientById_.end()) {
        if (paint.fallback == PaintKind::Color)
            return solid(paint.fallbackRgb, opacity);
        return true;
    }
    // The gradient's id is recorded even when the paint below ends up unpainted.
    copyId(gradientId, id);
    const ResolvedGradient& g = resolveGradient(found->second);
    if (!g.stops || g.stops->empty())
        return true;
    const std::vector<Stop>& stops = *g.stops;
    const Stop& last = stops.back();
    // A single stop paints a solid colour using that stop's colour and opacity.
    if (stops.size() == 1)
        return solid(last.rgb, last.opacity * opacity);

    // The box maps the unit square onto the element's local bounds. For example, bounds from
    // (10,20) to (110,70) give a scale of 100 by 50, translated by (10,20). A box with no width or
    // height, such as that of a horizontal line, cannot carry the gradient.
    Matrix box; // the gradient's units to the element's user space
    int axisX = 0, axisY = 1, axisR = 2;
    if (g.objectBox) {
        double w = rec.localBounds[2] - rec.localBounds[0];
        double h = rec.localBounds[3] - rec.localBounds[1];
        if (!(w > 0) || !(h > 0))
            return true; // no box to span: not painted
        box = {w, 0, 0, h, rec.localBounds[0], rec.localBounds[1]};
    }
    // In objectBoundingBox units, a percentage is a fraction of the box (50% gives 0.5), and other
    // lengths are taken as plain numbers in box units.
    auto coord = [&](const Length& l, int axis) {
        if (!g.objectBox)
            return toUser(l, axis);
        return l.unit == Unit::Percent ? l.value / 100.0 : l.value * unitScale(l.unit, dpi_);
    };
    Matrix frame; // the gradient's normalised space to its units
    float fx = 0, fy = 0;
    if (!g.radial) {
        double x1 = coord(g.x1, axisX), y1 = coord(g.y1, axisY);
        double dx = coord(g.x2, axisX) - x1, dy = coord(g.y2, axisY) - y1;
        // A zero-length gradient vector paints the last stop's colour.
        if (dx == 0 && dy == 0)
            return solid(last.rgb, last.opacity * opacity);
        // The basis vectors (dy,-dx) and (dx,dy) have the same length and stand at right angles,
        // with the origin at the start point. The second one runs from the start point to the end
        // point, so normalised y measures progress along the gradient.
        frame = {dy, -dx, dx, dy, x1, y1};
    } else {
        double cx = coord(g.cx, axisX), cy = coord(g.cy, axisY), r = coord(g.r, axisR);
        // A negative radius leaves the shape unpainted, while a zero radius paints the last stop's
        // colour.
        if (r < 0)
            return true;
        if (r == 0)
            return solid(last.rgb, last.opacity * opacity);
        // The focal point is expressed in radii from the centre. For example, cx=50, r=10 and
        // fx=70 give nfx=2, which is pulled back to 1. A NaN or infinite result leaves the focus
        // at the centre.
        double nfx = (coord(g.fx, axisX) - cx) / r, nfy = (coord(g.fy, axisY) - cy) / r;
        double len = std::sqrt(nfx * nfx + nfy * nfy);
        if (len > 1) { // a focal point outside the circle is moved onto it
            nfx /= len;
            nfy /= len;
        }
        if (std::isfinite(nfx) && std::isfinite(nfy)) {
            fx = static_cast<float>(nfx);
            fy = static_cast<float>(nfy);
        }
        frame = {r, 0, 0, r, cx, cy};
    }
    Matrix inverse;
    // The inverse maps output space back to the gradient's normalised space, through the shape,
    // the box, the gradientTransform and the frame. A singular product leaves the shape unpainted.
    if (!invert(toDoc * box * g.transform * frame, inverse))
        return true;
    // Over the stop budget, only this paint is dropped, and parsing of the rest is unaffected.
    if (stopsOut_ + stops.size() > kMaxStops)
        return true;

    std::size_t n = stops.size();
    // NSVGgradient already holds one stop, so n-1 more are added. n is at least 2 here, because
    // single-stop gradients returned earlier.
    auto* grad = static_cast<NSVGgradient*>(
        std::malloc(sizeof(NSVGgradient) + sizeof(NSVGgradientStop) * (n - 1)));
    if (!grad)
        return false;
    stopsOut_ += n;
    const double xf[6] = {inverse.a, inverse.b, inverse.c, inverse.d, inverse.e, inverse.f};
    for (int i = 0; i < 6; ++i) {
        grad->xform[i] = static_cast<float>(xf[i]);
        if (!std::isfinite(grad->xform[i])) { // beyond single precision: not painted
            std::free(grad);
            return true;
        }
    }
    grad->spread = g.spread;
    grad->fx = fx;
    grad->fy = fy;
    grad->nstops = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
        grad->stops[i].offset = static_cast<float>(stops[i].offset);
        // A stop's alpha is its stop-opacity times the fill or stroke opacity. The element's group
        // opacity is stored separately, in shape->opacity.
        grad->stops[i].color = withAlpha(stops[i].rgb, stops[i].opacity * opacity);
    }
    out.type = g.radial ? NSVG_PAINT_RADIAL_GRADIENT : NSVG_PAINT_LINEAR_GRADIENT;
    out.gradient = grad;
    return true;
}

// The map from root user space to output space: the viewBox fitted into the viewport, then the
// output unit. Also gives the document's size in output units.
Matrix Parser::viewBoxMatrix(double& width, double& height) {
    double vx = vbX_, vy = vbY_, vw = vbW_, vh = vbH_;
    // Without a viewBox, a missing root width or height is replaced by the extent of all drawn
    // points in root space. For example, width 200 with no height, and content spanning y 10 to
    // 60, gives vy=10 and vh=50, so the height is 50. An empty document gets a zero box.
    if (!viewBox_) {
        double b[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        if (width_ <= 0 || height_ <= 0) {
            for (const SubpathRec& s : subpaths_) {
                const double* q = points_.data() + s.first;
                for (std::size_t i = 0; i + 3 < s.count; i += 3)
                    cubicBounds(q + 2 * i, q + 2 * i + 2, q + 2 * i + 4, q + 2 * i + 6, b);
            }
            if (!(b[0] <= b[2]))
                b[0] = b[1] = b[2] = b[3] = 0;
        }
        vx = width_ > 0 ? 0 : b[0];
        vw = width_ > 0 ? width_ : b[2] - b[0];
        vy = height_ > 0 ? 0 : b[1];
        vh = height_ > 0 ? height_ : b[3] - b[1];
    }
    width = width_ > 0 ? width_ : vw;
    height = height_ > 0 ? height_ : vh;
    // For example, width 200 against a viewBox width of 100 gives sx=2. A zero extent keeps a
    // scale of 1.
    double sx = vw > 0 ? width / vw : 1;
    double sy = vh > 0 ? height / vh : 1;
    double tx = -vx, ty = -vy;
    // For example, viewBox "0 0 100 50" in a 200 by 200 viewport gives sx=2 and sy=4. meet picks
    // s=2, so the content is 100 high, and Mid offsets it by (200-100)/2 = 50, which is 25 in
    // viewBox units, added to ty.
    if (viewBox_ && alignX_ != Align::None && sx > 0 && sy > 0) {
        double s = slice_ ? std::max(sx, sy) : std::min(sx, sy);
        auto offset = [](Align a, double content, double container) {
            if (a == Align::Mid)
                return (container - content) * 0.5;
            if (a == Align::Max)
                return container - content;
            return 0.0;
        };
        tx += offset(alignX_, vw * s, width) / s;
        ty += offset(alignY_, vh * s, height) / s;
        sx = sy = s;
    }
    // The width, height and matrix are all converted from pixels to the requested output unit.
    width *= unitsPerPixel_;
    height *= unitsPerPixel_;
    // Points are translated into the viewBox origin first, then scaled.
    return Matrix::scale(sx * unitsPerPixel_, sy * unitsPerPixel_) * Matrix::translate(tx, ty);
}

NSVGimage* Parser::build() {
    // calloc leaves the shape list empty and every field zero. The caller owns the image and frees
    // it with nsvgDelete.
    auto* image = static_cast<NSVGimage*>(std::calloc(1, sizeof(NSVGimage)));
    if (!image)
        return nullptr;
    double width, height;
    Matrix view = viewBoxMatrix(width, height);
    image->width = static_cast<float>(width);
    image->height = static_cast<float>(height);
    if (!std::isfinite(image->width))
        image->width = 0;
    if (!std::isfinite(image->height))
        image->height = 0;
    // The average of |a| and |d| scales stroke and dash lengths from root space to output space.
    double viewScale = (std::fabs(view.a) + std::fabs(view.d)) * 0.5;
    // The cache is sized here because gradients_ no longer changes once parsing has stopped.
    resolved_.assign(gradients_.size(), ResolvedGradient{});
    resolvedDone_.assign(gradients_.size(), 0);

    // tail always points at the link to fill next, so shapes keep document order.
    NSVGshape** tail = &image->shapes;
    for (const ShapeRec& rec : shapes_) {
        auto* shape = static_cast<NSVGshape*>(std::calloc(1, sizeof(NSVGshape)));
        if (!shape) {
            nsvgDelete(image);
            return nullptr;
        }
        Matrix toDoc = view * rec.xform;
        // Paths, with non-finite points dropped.
        NSVGpath** pathTail = &shape->paths;
        bool failed = false;
        double sb[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (std::size_t k = 0; k < rec.subpathCount && !failed; ++k) {
            const SubpathRec& s = subpaths_[rec.firstSubpath + k];
            auto* path = static_cast<NSVGpath*>(std::calloc(1, sizeof(NSVGpath)));
            // Every stored subpath has at least one point here, because addShape copies only what
            // the sink reported.
            float* pts = static_cast<float*>(std::malloc(sizeof(float) * 2 * s.count));
            if (!path || !pts) {
                std::free(path);
                std::free(pts);
                failed = true;
                break;
            }
            bool finite = true;
            const double* q = points_.data() + s.first;
            for (std::size_t i = 0; i < s.count; ++i) {
                double x, y;
                view.apply(q[2 * i], q[2 * i + 1], x, y);
                pts[2 * i] = static_cast<float>(x);
                pts[2 * i + 1] = static_cast<float>(y);
                finite = finite && std::isfinite(pts[2 * i]) && std::isfinite(pts[2 * i + 1]);
            }
            // A subpath with any non-finite point is dropped whole, while the shape's other
            // subpaths are kept.
            if (!finite) {
                std::free(pts);
                std::free(path);
                continue;
            }
            double pb[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
            // The bounds are computed from the float output points, so they match what the shape
            // stores.
            for (std::size_t i = 0; i + 3 < s.count; i += 3) {
                double c[8];
                for (int j = 0; j < 8; ++j)
                    c[j] = pts[2 * i + static_cast<std::size_t>(j)];
                cubicBounds(c, c + 2, c + 4, c + 6, pb);
            }
            for (int j = 0; j < 4; ++j)
                path->bounds[j] = static_cast<float>(pb[j]);
            sb[0] = std::min(sb[0], pb[0]);
            sb[1] = std::min(sb[1], pb[1]);
            sb[2] = std::max(sb[2], pb[2]);
            sb[3] = std::max(sb[3], pb[3]);
            path->pts = pts;
            path->npts = static_cast<int>(s.count);
            path->closed = s.closed ? 1 : 0;
            *pathTail = path;
            pathTail = &path->next;
        }
        // Any failed allocation frees both the partial shape and the whole image, so the caller
        // gets either a complete image or null.
        if (failed ||
            !makePaint(rec.fill, rec.fillOpacity, rec, toDoc, shape->fill, shape->fillGradient) ||
            !makePaint(rec.stroke, rec.strokeOpacity, rec, toDoc, shape->stroke,
                       shape->strokeGradient)) {
            deleteShape(shape);
            nsvgDelete(image);
            return nullptr;
        }
        // If every subpath was dropped, the shape is discarded, and deleteShape also frees any
        // gradients its paints just allocated.
        if (!shape->paths) {
            deleteShape(shape);
            continue;
        }
        copyId(shape->id, rec.id);
        for (int j = 0; j < 4; ++j)
            shape->bounds[j] = static_cast<float>(sb[j]);
        // The group opacity is clamped to the range 0 to 1.
        shape->opacity = static_cast<float>(std::min(1.0, std::max(0.0, rec.opacity)));
        shape->strokeWidth = static_cast<float>(rec.strokeWidth * viewScale);
        if (!std::isfinite(shape->strokeWidth))
            shape->strokeWidth = 0;
        // A zero, negative or NaN stroke width removes the stroke paint of whatever type, along
        // with its gradient id.
        if (!(shape->strokeWidth > 0)) { // no stroke at all
            deleteGradientPaint(shape->stroke);
            shape->strokeGradient[0] = 0;
        }
        shape->strokeDashOffset = static_cast<float>(rec.dashOffset * viewScale);
        if (!std::isfinite(shape->strokeDashOffset))
            shape->strokeDashOffset = 0;
        bool dashOk = true;
        // The dash list is kept only if every scaled entry stays finite as a float, otherwise the
        // stroke is solid.
        for (int i = 0; i < rec.dashCount; ++i) {
            double d = rec.dash[i] * viewScale;
            shape->strokeDashArray[i] = static_cast<float>(d);
            dashOk = dashOk && std::isfinite(shape->strokeDashArray[i]);
        }
        shape->strokeDashCount = dashOk ? static_cast<char>(rec.dashCount) : 0;
        shape->strokeLineJoin = rec.join;
        shape->strokeLineCap = rec.cap;
        // The miter limit is capped so that the float conversion stays finite.
        shape->miterLimit = static_cast<float>(std::min(rec.miterLimit, 1e30));
        shape->fillRule = rec.fillRule;
        shape->flags = NSVG_FLAGS_VISIBLE;
        const double xf[6] = {toDoc.a, toDoc.b, toDoc.c, toDoc.d, toDoc.e, toDoc.f};
        for (int i = 0; i < 6; ++i)
            shape->xform[i] = static_cast<float>(xf[i]);
        *tail = shape;
        tail = &shape->next;
    }
    return image;
}

NSVGimage* Parser::parse(const char* text, std::size_t length) {
    xml::Tokenizer tokenizer(text, length);
    // The loop also stops when done_ is set by the root closing or by the point budget. Any token
    // that is neither a start tag nor End is passed to endElement by name.
    while (!done_) {
        xml::Token t = tokenizer.next();
        if (t.kind == xml::TokenKind::End)
            break;
        if (t.kind == xml::TokenKind::StartTag)
            startElement(t);
        else
            endElement(t.name);
    }
    // A document without an svg root yields null.
    if (!haveRoot_)
        return nullptr;
    return build();
}

} // namespace
} // namespace svg

NSVGimage* nsvgParse(const char* input, const char* units, float dpi) {
    // input must be NUL-terminated, since its length comes from strlen. A null units string keeps
    // the output in pixels.
    if (!input)
        return nullptr;
    svg::Parser parser(units, dpi);
    return parser.parse(input, std::strlen(input));
}

void nsvgDelete(NSVGimage* image) {
    // A null image is ignored. Otherwise each shape is freed with its paths and gradients, then
    // the image itself.
    if (!image)
        return;
    NSVGshape* shape = image->shapes;
    while (shape) {
        NSVGshape* next = shape->next;
        svg::deleteShape(shape);
        shape = next;
    }
    std::free(image);
}
