// The SVG parser: turns an SVG document's text into shapes made of cubic Bézier paths with solid,
// linear-gradient and radial-gradient paints. The data model and the two entry points keep the
// names, types and meanings of the NanoSVG library, so drawing code written against that library
// reads a parsed document unchanged.
//
// Everything comes out in one coordinate system: transforms, the viewBox mapping and the unit
// conversion are applied to every point, so the drawing code only scales the whole picture.
// Unlike NanoSVG, the parser never writes to its input.
#pragma once

enum NSVGpaintType {
    NSVG_PAINT_UNDEF = -1,
    NSVG_PAINT_NONE = 0,
    NSVG_PAINT_COLOR = 1,
    NSVG_PAINT_LINEAR_GRADIENT = 2,
    NSVG_PAINT_RADIAL_GRADIENT = 3
};

enum NSVGspreadType { NSVG_SPREAD_PAD = 0, NSVG_SPREAD_REFLECT = 1, NSVG_SPREAD_REPEAT = 2 };

enum NSVGlineJoin { NSVG_JOIN_MITER = 0, NSVG_JOIN_ROUND = 1, NSVG_JOIN_BEVEL = 2 };

enum NSVGlineCap { NSVG_CAP_BUTT = 0, NSVG_CAP_ROUND = 1, NSVG_CAP_SQUARE = 2 };

enum NSVGfillRule { NSVG_FILLRULE_NONZERO = 0, NSVG_FILLRULE_EVENODD = 1 };

enum NSVGflags { NSVG_FLAGS_VISIBLE = 0x01 };

// A colour is a 32-bit word 0xAABBGGRR: in memory order red, green, blue, alpha.
typedef struct NSVGgradientStop {
    unsigned int color; // fill-opacity and stop-opacity are folded into the alpha byte
    float offset;       // 0 ... 1, never decreasing along the array
} NSVGgradientStop;

typedef struct NSVGgradient {
    // The matrix [a, b, c, d, e, f] from document space to the gradient's normalised space
    // (x' = a*x + c*y + e, y' = b*x + d*y + f). A linear gradient runs from (0, 0) to (0, 1) there;
    // a radial gradient's circle is the unit circle around (0, 0).
    float xform[6];
    char spread;  // NSVGspreadType
    float fx, fy; // the radial focal point, in normalised space ((0, 0) when it is the centre)
    int nstops;   // at least 2
    NSVGgradientStop stops[1]; // nstops entries: the structure is allocated to hold them all
} NSVGgradient;

typedef struct NSVGpaint {
    signed char type; // NSVGpaintType; a parsed document holds NONE, COLOR or one of the gradients
    union {
        unsigned int color;     // type NSVG_PAINT_COLOR; fill-/stroke-opacity are in the alpha
        NSVGgradient* gradient; // the gradient types; owned by the shape
    };
} NSVGpaint;

typedef struct NSVGpath {
    float* pts;      // x, y pairs: one start point, then three per cubic segment (two control
                     // points and the end point)
    int npts;        // number of points, 1 + 3 * segments
    char closed;     // the path ends with a closepath; the closing segment is in pts as well
    float bounds[4]; // tight bounds of the curve: min x, min y, max x, max y
    struct NSVGpath* next;
} NSVGpath;

typedef struct NSVGshape {
    char id[64]; // the element's id, cut to 63 bytes
    NSVGpaint fill;
    NSVGpaint stroke;
    float opacity;     // the element's opacity times its groups' (not in the colours)
    float strokeWidth; // scaled by the element's transform and the viewBox mapping
    float strokeDashOffset;
    float strokeDashArray[8];
    char strokeDashCount; // 0: a solid line
    char strokeLineJoin;  // NSVGlineJoin
    char strokeLineCap;   // NSVGlineCap
    float miterLimit;
    char fillRule;           // NSVGfillRule
    unsigned char flags;     // NSVG_FLAGS_VISIBLE: hidden elements are left out altogether
    float bounds[4];         // union of the paths' bounds
    char fillGradient[64];   // id of the fill's gradient, if any
    char strokeGradient[64]; // id of the stroke's gradient, if any
    float xform[6];          // the element's matrix from its user space to document space
    NSVGpath* paths;
    struct NSVGshape* next;
} NSVGshape;

typedef struct NSVGimage {
    float width; // size of the document in the requested units
    float height;
    NSVGshape* shapes; // in document order
} NSVGimage;

// Parses a NUL-terminated SVG text. `units` names the output unit ("px", "pt", "pc", "mm", "cm",
// "in"; anything else means "px") and `dpi` the resolution used to convert physical units.
// Returns null for a null input, a text without an <svg> element, or when memory runs out; a
// malformed document gives what could be read of it. The input is never written.
NSVGimage* nsvgParse(const char* input, const char* units, float dpi);

// Releases a parsed document and everything it owns. Accepts null.
void nsvgDelete(NSVGimage* image);
